/*
 * Drives the flow command as a shell would, with a list of arguments, and checks the exit code and
 * what lands on standard output and standard error. The tests write small YAML files to a
 * temporary folder, run the command on them against the test app and search the captured text.
 * Exit codes carry the contract: 0 when the flow passes, 1 when an expectation is unmet, 2 when
 * the flow or the arguments cannot be used.
 */
#include "hosts/flow/FlowCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/hosts/flow/FlowTestApp.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// The exit code starts at -1, which is none of the codes the tests expect, so a result that was
// not filled in cannot pass for a real one.
struct Command {
    int exitCode = -1;
    std::string out, err;
};

// Passes string streams in place of the process's own, which keeps the two outputs apart so that a
// test can tell which one a message went to.
Command runCommand(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Command c;
    c.exitCode = runFlowCommand(args, test::flowTestApp(), out, err);
    c.out = out.str();
    c.err = err.str();
    return c;
}

// Writes the flow under a fixed folder, replacing an earlier file of the same name, and returns
// its path for the command line.
std::string writeFlow(const std::string& name, const std::string& yaml) {
    const std::string dir = testing::TempDir() + "/flow-command";
    fs::create_directories(dir);
    const std::string path = dir + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command reads the file.
    std::ofstream(path) << yaml;
    return path;
}

TEST(FlowCommand, ExitsZeroWhenEveryExpectationHoldsOneAtTheFirstUnmetTwoWhenMalformed) {
    const std::string out = testing::TempDir() + "/flow-command/out";
    struct Case {
        const char* name;
        const char* yaml;
        int exitCode;
        const char* printed;  // in standard output; a malformed flow's on standard error only
    };
    const Case cases[] = {
        {"good.yaml", "steps:\n  - expect_scene: Menu\n    within: 2\n", 0, "flow passed: 1 steps"},
        {"wrong.yaml", "steps:\n  - expect_scene: Menu\n    within: 2\n  - expect_scene: Game\n", 1,
         "wrong.yaml:4: step 2 (expect_scene): expected scene \"Game\", found the scene \"Menu\""},
        {"malformed.yaml", "steps:\n  - expect_scene: Menu\n  - wait: a while\n", 2,
         "malformed.yaml:3: step 2 (wait): wait must be a number of seconds, not \"a while\""},
    };
    for (const Case& c : cases) {
        const std::string file = writeFlow(c.name, c.yaml);
        const Command r = runCommand({"flow", file, "--out", out});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.out << r.err;
        if (c.exitCode == 2) {
            EXPECT_NE(r.err.find(c.printed), std::string::npos) << r.err;
            // First and last occurrence coincide when the message appears once. The check above is
            // needed too, since both searches also agree when nothing is found.
            EXPECT_EQ(r.err.find(c.printed), r.err.rfind(c.printed)) << "said twice:\n" << r.err;
            EXPECT_EQ(r.out.find(c.printed), std::string::npos) << "said twice:\n" << r.out;
        } else {
            EXPECT_NE(r.out.find(c.printed), std::string::npos) << c.name << "\n" << r.out;
        }
    }
}

TEST(FlowCommand, BadArgumentsAndUnreadableFilesExitTwo) {
    const std::string good = writeFlow("args.yaml", "steps: [back]\n");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // The cases that pass a good file reach the argument errors without the leading word "flow",
    // which is therefore optional. An empty value after --out= is refused like a missing one.
    const Case cases[] = {
        {{}, "usage: bailacaras flow FILE.yaml [--out DIR]"},
        {{"flow"}, "usage:"},
        {{good, "--out"}, "--out needs a folder"},
        {{good, "--out="}, "--out needs a folder"},
        {{good, "--speed", "2"}, "unexpected argument '--speed'"},
        {{good, good}, "unexpected argument"},
        {{"/nonexistent/flow.yaml"},
         "malformed flow: /nonexistent/flow.yaml: cannot read the flow file"},
    };
    for (const Case& c : cases) {
        const Command r = runCommand(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST(FlowCommand, WithoutAnOutputFolderOneIsMadeAndNamed) {
    const std::string file = writeFlow("tmp.yaml", "steps:\n  - screenshot: shot\n");
    const Command r = runCommand({file});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string marker = "screenshots and log in ";
    const std::size_t at = r.out.find(marker);
    ASSERT_NE(at, std::string::npos) << r.out;
    // The folder's path runs from the end of the marker to the end of that line.
    std::string dir = r.out.substr(at + marker.size());
    dir = dir.substr(0, dir.find('\n'));
    EXPECT_NE(dir.find("bailacaras-flow-"), std::string::npos) << dir;
    EXPECT_TRUE(fs::exists(dir + "/shot.png"));
    EXPECT_TRUE(fs::exists(dir + "/log.txt"));
    // The command picked this folder itself, outside the one the other tests share, so the test
    // removes it.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace bc
