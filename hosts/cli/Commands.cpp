/*
 * Adapts the program's subcommands to one signature, words in and exit status out, and lists them
 * in a static table. Lookup returns pointers into that table, and the help text prints its rows in
 * order, so moving a row moves its help entry. The handlers stand above the table because its rows
 * take their addresses. The window handler is the odd one: when it succeeds, another program takes
 * over the process and it never returns.
 */
#include "hosts/cli/Commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/AppVersion.h"
#include "hosts/cli/AdsReportCommand.h"
#include "hosts/cli/RenderCommand.h"
#include "hosts/cli/SettingsCommand.h"
#include "hosts/flow/FlowCommand.h"
#include "servers/adserver/AdServerCommand.h"

namespace bc::cli {

namespace {

// The window is the program beside this one (see WindowMain.cpp), run in
// this process's place with the same arguments.
int runWindow(const std::vector<std::string>& args) {
    // The link gives the running executable's real path, so the neighbour is found whatever the
    // current folder or PATH. On failure `self` is empty, and the path built from it is dropped by
    // the check on `ec`.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string window = (self.parent_path() / "bailacaras-window").string();
    if (ec) {
        std::fprintf(stderr, "bailacaras: cannot find the window program: %s\n",
                     ec.message().c_str());
        return 1;
    }
    // All words must be in place before their pointers are taken, since a growing vector moves its
    // strings and would leave argv dangling. Two arguments give three words, the program's path
    // first, and four argv entries with the closing null that execv needs.
    std::vector<std::string> words{window};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // A successful exec discards whatever stdio still holds in its buffers, so they are written
    // out first.
    std::fflush(nullptr);
    ::execv(window.c_str(), argv.data());
    // Reached only when execv failed, as it does not return otherwise.
    std::fprintf(stderr, "bailacaras: cannot start the window program %s: %s\n", window.c_str(),
                 std::strerror(errno));
    return 1;
}

int runFlow(const std::vector<std::string>& args) {
    return runFlowCommand(args);
}

// The server command takes main-style arguments, so its own name fills argv[0]. The count covers
// the words but not the closing null.
int runAdServer(const std::vector<std::string>& args) {
    std::vector<std::string> words{"adserver"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return runAdServerCommand(static_cast<int>(words.size()), argv.data());
}

int runAdsReport(const std::vector<std::string>& args) {
    return runAdsReportCommand(args, std::cout, std::cerr);
}

int runHelp(const std::vector<std::string>&) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
}

int runVersion(const std::vector<std::string>&) {
    std::printf("bailacaras %s\n", kVersionApp);
    return 0;
}

const Command kCommands[] = {
    {"", "[--size WxH] [SETTINGS]",
     "the app in a window (--size: its starting size in pixels, 540x960)", runWindow},
    {"flow", "flow FILE.yaml [--out DIR]",
     "run a scripted flow headless (flows/README.md); exit 0 when it passed,\n"
     "1 when an expectation failed, 2 for a malformed flow",
     runFlow},
    {"adserver", "adserver [--port N] [--data DIR]",
     "run the sandbox ad server alone on 127.0.0.1 until interrupted", runAdServer},
    {"render", "render [--photo FILE] [--dance N] [--frame N] [-o OUT.mp4] ...",
     "render a dance of a photo (or a sample portrait) to an MP4, headless and\n"
     "faster than real time (render --help); exit 0 written, 1 failed, 2 usage",
     runRenderCommand},
    {"settings", "settings [SETTINGS]",
     "every setting with its value and where it came from; where the\n"
     "settings file, the data folder and the log are",
     runSettingsCommand},
    {"ads-report", "ads-report [--seconds N] [--consent N] [SETTINGS]",
     "run the app headless against the sandbox networks and print the mediation report",
     runAdsReport},
    {"help", "help | -h | --help", "this text", runHelp},
    {"--version", "--version", "the program's version", runVersion},
};

}  // namespace

std::span<const Command> commands() {
    return kCommands;
}

// Compares whole names: "help" is found, while "-h", which stands only in a synopsis, gives null.
// An empty name finds the window row. The result points into the static table, so it stays valid
// and must not be freed.
const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::string usageText() {
    std::string text = "usage: bailacaras [COMMAND] [OPTIONS]\n\n";
    for (const Command& c : kCommands) {
        text += "  bailacaras " + std::string(c.synopsis) + "\n";
        std::string_view summary = c.summary;
        // Prints one indented line per piece between newlines. For "ab\ncd", the first pass cuts
        // at 2 and drops 3 characters; the second finds no newline, takes "cd" and ends. Both
        // std::min calls matter: without them a last line would use npos as its length, and
        // remove_prefix would go past the end.
        while (!summary.empty()) {
            const std::size_t cut = std::min(summary.find('\n'), summary.size());
            text += "      " + std::string(summary.substr(0, cut)) + "\n";
            summary.remove_prefix(std::min(cut + 1, summary.size()));
        }
    }
    text +=
        "\n"
        "SETTINGS are --KEY=VALUE flags (--store-page-url=https://...) or --set key=value.\n"
        "Flags win over BAILACARAS_KEY environment variables (BAILACARAS_STORE_PAGE_URL),\n"
        "which win over the settings file, $XDG_CONFIG_HOME/bailacaras/settings.conf\n"
        "(~/.config/bailacaras/settings.conf by default; key = value lines, # comments).\n"
        "`bailacaras settings` lists every key.\n";
    return text;
}

}  // namespace bc::cli
