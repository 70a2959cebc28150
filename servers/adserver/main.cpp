// Runs the sandbox ad server on its own, before the main binary offers it as
// `bailacaras adserver`:  bailacaras-adserver --port 8080
#include "platform/core/Log.h"
#include "servers/adserver/AdServerCommand.h"

int main(int argc, char** argv) {
    bc::Log::current().setSink(&bc::Log::printToStderr);
    return bc::runAdServerCommand(argc, argv);
}
