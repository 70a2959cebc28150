#pragma once
// Runs a flow: the app from its start scene in the flow's world, each step in
// order, printed with its outcome. The first step that fails (an unmet
// expectation, or an action that cannot be done, such as a tap on an inactive
// button) ends the run with what was expected, what was found and the log's
// last lines. Screenshots and the whole log ("log.txt") go to the output folder.

#include <iosfwd>
#include <string>

#include "hosts/flow/Flow.h"
#include "hosts/flow/FlowHost.h"

namespace bc {

struct FlowRunOptions {
    std::string outDir;           // created when missing
    std::ostream* out = nullptr;  // where steps are printed; null: standard output
    int logTail = 15;             // log lines shown with a failure
};

struct FlowOutcome {
    int exitCode = 0;     // 0: every step held; 1: a step failed (or the world could not be made)
    int failedStep = 0;   // 1-based; 0 when none (or before the first step)
    std::string message;  // the failure, as printed
};

FlowOutcome runFlow(const Flow& flow, const FlowApp& app, const FlowRunOptions& options);

}  // namespace bc
