// The bailacaras command: one program, a subcommand per job.
//
//   bailacaras [--size WxH] [settings flags]  the app in a desktop window
//   bailacaras flow FILE.yaml [--out DIR]     a scripted flow, headless
//   bailacaras adserver --port N --data DIR   the sandbox ad server alone
//   bailacaras ads-report                     the mediation report of a headless run

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "hosts/cli/AdsReportCommand.h"
#include "hosts/desktop/DesktopApp.h"
#include "hosts/flow/FlowCommand.h"
#include "servers/adserver/AdServerCommand.h"

namespace {

int usage(FILE* out) {
    std::fprintf(out,
                 "usage: bailacaras [--size WxH] [settings flags]   the app in a window\n"
                 "       bailacaras <command> [options]\n"
                 "\n"
                 "commands:\n"
                 "  flow FILE.yaml [--out DIR]     run a scripted flow headless (exit 0 passed,\n"
                 "                                 1 an expectation failed, 2 a malformed flow)\n"
                 "  adserver --port N --data DIR   run the sandbox ad server on 127.0.0.1\n"
                 "  ads-report [--seconds N]       the mediation report of a headless run\n");
    return out == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // No command (or only options): the app in a window.
    if (argc < 2 || argv[1][0] == '-') {
        const std::string first = argc < 2 ? "" : argv[1];
        if (first != "-h" && first != "help") {
            return bc::runDesktopApp(std::vector<std::string>(argv + 1, argv + argc));
        }
    }
    const std::string command = argv[1];
    if (command == "adserver") return bc::runAdServerCommand(argc - 1, argv + 1);
    if (command == "flow")
        return bc::runFlowCommand(std::vector<std::string>(argv + 2, argv + argc));
    if (command == "ads-report")
        return bc::runAdsReportCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout,
                                       std::cerr);
    if (command == "-h" || command == "help") return usage(stdout);
    std::fprintf(stderr, "bailacaras: unknown command '%s'\n", command.c_str());
    return usage(stderr);
}
