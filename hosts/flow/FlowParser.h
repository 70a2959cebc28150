#pragma once
// Reads a flow file (YAML) into a Flow, checking every step before anything
// runs. A malformed flow gives an error naming the file, the line and, inside
// the steps, the step's number and keyword:
//
//   flows/splash.yaml:14: step 3 (tap): 'within' must be a number of seconds, not "soon"

#include <optional>
#include <string>
#include <string_view>

#include "hosts/flow/Flow.h"

namespace bc {

struct FlowSyntaxError {
    std::string file;
    int line = 0;  // 1-based; 0 when the file could not be read
    int step = 0;  // 1-based; 0 outside the steps
    std::string keyword;
    std::string message;
    std::string describe() const;
};

struct FlowParseResult {
    std::optional<Flow> flow;
    FlowSyntaxError error;  // meaningful when `flow` is empty
    explicit operator bool() const { return flow.has_value(); }
};

// `file` names the text in errors; relative paths in the header (photos, the
// preference database, the sandbox's data folder) are taken from `baseDir`
// and must exist.
FlowParseResult parseFlowText(std::string_view text, std::string file, std::string baseDir);
// Reads and parses the file at `path`; relative header paths are taken from its folder.
FlowParseResult parseFlowFile(const std::string& path);

}  // namespace bc
