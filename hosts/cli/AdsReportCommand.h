#pragma once
// `bailacaras ads-report [--seconds N] [--consent N] [settings flags]`: runs the app headless
// against the sandbox ad server and the sandbox networks (scripted by the
// *_sandbox settings), walks it through the dance choice, the splash menu and
// a rewarded video, and prints the mediation report. --consent stores that
// answer of the consent popup ("GDPR_Aceptado") first. Exit 0, or 1 when the
// configuration never came (the report then says so), 2 for bad arguments.

#include <iosfwd>
#include <string>
#include <vector>

namespace bc {

int runAdsReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bc
