// The bailacaras command: one program, a command per job (see Commands.cpp for
// the table and `bailacaras --help` for the text made from it).

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/cli/Commands.h"

namespace {

bool isHelp(const std::string& word) {
    return word == "--help" || word == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bc::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);

    // No command, or only options: the app in a window. Help and the version
    // answer before anything reads the settings, so a broken settings file
    // cannot hide them.
    if (args.empty() || args.front().rfind('-', 0) == 0) {
        for (const std::string& word : args) {
            if (word == "--") break;
            if (isHelp(word)) return findCommand("help")->run({});
            if (word == "--version") return findCommand("--version")->run({});
        }
        return findCommand("")->run(args);
    }
    const Command* command = findCommand(args.front());
    if (command == nullptr || command->name.empty()) {
        std::fprintf(stderr, "bailacaras: unknown command \"%s\" (see bailacaras --help)\n",
                     args.front().c_str());
        return 2;
    }
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()));
}
