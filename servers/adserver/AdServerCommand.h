#pragma once
// `bailacaras adserver [--port N] [--data DIR]`: runs the sandbox ad server on
// 127.0.0.1 until SIGINT or SIGTERM. argv[0] is the command word ("adserver",
// or the program name followed by "adserver"). Prints the base address on
// standard output once serving. Returns 0 after a signal, 1 when the server
// cannot start, 2 for bad arguments.
//
// Call it before starting other threads: it blocks SIGINT and SIGTERM in the
// calling thread (its server threads inherit that) and waits for them.

namespace bc {

int runAdServerCommand(int argc, char** argv);

}  // namespace bc
