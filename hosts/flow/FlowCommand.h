#pragma once
// `bailacaras flow FILE.yaml [--out DIR]`: runs the flow against the app,
// headless on the simulated clock. `args` are the words after the program
// name (a leading "flow" is skipped). Exit codes:
//   0  every expectation held
//   1  a step failed: what was expected, what was found and the log's last lines are printed
//   2  the flow is malformed (file, line and step named) or the arguments are wrong
// Without --out the screenshots and the log go to a new folder under the
// system's temporary folder, named in the output.

#include <iosfwd>
#include <string>
#include <vector>

#include "hosts/flow/FlowHost.h"

namespace bc {

int runFlowCommand(const std::vector<std::string>& args);
// The same against `app`, printing to `out` and `err` (tests drive scenes of their own).
int runFlowCommand(const std::vector<std::string>& args, const FlowApp& app, std::ostream& out,
                   std::ostream& err);

// The app as flows drive it: its scenes and its start-up scene.
FlowApp bailacarasApp();

}  // namespace bc
