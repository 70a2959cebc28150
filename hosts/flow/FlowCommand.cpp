/*
 * Turns the command's words into a flow file and an output folder, parses the file and hands the
 * flow to the runner, whose exit code it returns. Wrong arguments and malformed flows return 2
 * before the output folder is chosen or the app is started.
 */
#include "hosts/flow/FlowCommand.h"

#include <stdlib.h>

#include <filesystem>
#include <iostream>

#include "hosts/flow/FlowParser.h"
#include "hosts/flow/FlowRunner.h"

namespace bc {

namespace {

constexpr const char* kUsage = "usage: bailacaras flow FILE.yaml [--out DIR]";

std::string freshTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bailacaras-flow-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in the string's own buffer, so afterwards
    // `pattern` is the new folder's path.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int runFlowCommand(const std::vector<std::string>& args, const FlowApp& app, std::ostream& out,
                   std::ostream& err) {
    std::vector<std::string> words = args;
    if (!words.empty() && words.front() == "flow") words.erase(words.begin());

    std::string file, outDir;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--help" || w == "-h") {
            out << kUsage << "\n";
            return 0;
        }
        // Matching at position 0 accepts the joined form too: "--out=shots" loses its 6 leading
        // characters and gives "shots". The separate form takes the next word whatever it looks
        // like, and a repeated --out replaces the earlier folder.
        if (w == "--out" || w.rfind("--out=", 0) == 0) {
            if (w == "--out" && i + 1 >= words.size()) {
                err << "flow: --out needs a folder\n" << kUsage << "\n";
                return 2;
            }
            outDir = w == "--out" ? words[++i] : w.substr(6);
            if (outDir.empty()) {
                err << "flow: --out needs a folder\n" << kUsage << "\n";
                return 2;
            }
            continue;
        }
        // A second file name is refused here as well as an unknown option.
        if (w.rfind("--", 0) == 0 || !file.empty()) {
            err << "flow: unexpected argument '" << w << "'\n" << kUsage << "\n";
            return 2;
        }
        file = w;
    }
    if (file.empty()) {
        err << kUsage << "\n";
        return 2;
    }

    const FlowParseResult parsed = parseFlowFile(file);
    if (!parsed) {
        err << "malformed flow: " << parsed.error.describe() << "\n";
        return 2;
    }
    // Made after parsing, so a malformed flow leaves no empty temporary folder behind.
    if (outDir.empty()) outDir = freshTempFolder();
    if (outDir.empty()) {
        err << "flow: cannot make a folder for the screenshots and the log\n";
        return 1;
    }
    FlowRunOptions options;
    options.outDir = outDir;
    options.out = &out;
    return runFlow(*parsed.flow, app, options).exitCode;
}

int runFlowCommand(const std::vector<std::string>& args) {
    return runFlowCommand(args, bailacarasApp(), std::cout, std::cerr);
}

}  // namespace bc
