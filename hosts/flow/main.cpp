// Standalone runner until the main binary wires in the command:
// `bailacaras-flow FILE.yaml [--out DIR]`.
#include <string>
#include <vector>

#include "hosts/flow/FlowCommand.h"

int main(int argc, char** argv) {
    return bc::runFlowCommand(std::vector<std::string>(argv + 1, argv + argc));
}
