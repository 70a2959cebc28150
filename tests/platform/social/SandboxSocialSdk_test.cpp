#include "platform/social/SandboxSocialSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "tests/common/TempDir.h"

namespace bc {
namespace {

// A file that cannot be opened gives an empty list, so callers check the size before indexing.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void drain(MainThreadQueue& q) {
    q.drain([](const std::function<void()>& fn) { fn(); });
}

TEST(SandboxSocialSdk, StartsOnTheMainThreadLater) {
    test::TempDir dir;
    MainThreadQueue queue;
    SandboxSocialSdk sdk(queue, dir.file("events.tsv"));
    int completed = 0;
    // init only queues its work: until the drain below, neither the flag nor the callback may
    // change.
    sdk.init([&] { ++completed; }, [](bool) {});
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_EQ(completed, 0);
    drain(queue);
    EXPECT_TRUE(sdk.isInitialized());
    EXPECT_EQ(completed, 1);
}

TEST(SandboxSocialSdk, RecordsEveryEventToTheLogAndOneLineOfTheFileEach) {
    test::TempDir dir;
    Log log;
    Log::setCurrent(&log);
    MainThreadQueue queue;
    SandboxSocialSdk sdk(queue, dir.file("events.tsv"));
    sdk.activateApp();
    sdk.logAppEvent("compartido", 1.0f, {});
    // Tabs and line breaks in a name or a parameter stay inside their field.
    sdk.logAppEvent("dos\tcampos\nmal", std::nullopt, {{"red", "a\"b"}});
    // Cleared before the first ASSERT, which may return early and would otherwise leave the
    // current log pointing at a destroyed local.
    Log::setCurrent(nullptr);

    const std::vector<std::string> lines = linesOf(dir.file("events.tsv"));
    ASSERT_EQ(lines.size(), 3u);
    auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream s(line);
        for (std::string f; std::getline(s, f, '\t');) out.push_back(f);
        return out;
    };
    EXPECT_EQ(fields(lines[0]).size(), 4u);
    EXPECT_EQ(fields(lines[0])[1], "fb_mobile_activate_app");
    // "-" fills the value field of an event that has no value, so the columns keep their places.
    EXPECT_EQ(fields(lines[0])[2], "-");
    EXPECT_EQ(fields(lines[1])[1], "compartido");
    EXPECT_EQ(fields(lines[1])[2], "1");
    ASSERT_EQ(fields(lines[2]).size(), 4u);
    EXPECT_EQ(fields(lines[2])[1], "dos\\tcampos\\nmal");
    // Two escapings follow each other. JSON turns a"b into a\"b, then the field escaping doubles
    // the backslash, so the file holds a\\"b. A reader has to undo them in the reverse order.
    EXPECT_EQ(fields(lines[2])[3], "{\"red\":\"a\\\\\"b\"}");
    EXPECT_TRUE(log.contains("app event compartido 1 {}"));
}

TEST(SandboxSocialSdk, AnEventFileThatCannotBeWrittenIsLoggedAndTheAppGoesOn) {
    Log log;
    Log::setCurrent(&log);
    MainThreadQueue queue;
    SandboxSocialSdk sdk(queue, "/nonexistent-folder/events.tsv");
    sdk.logAppEvent("compartido", 1.0f, {});
    Log::setCurrent(nullptr);
    EXPECT_TRUE(log.contains("cannot append the event"));
}

}  // namespace
}  // namespace bc
