// The desktop camera grabs one frame from FFmpeg's test source (never a real
// camera), saves it as a JPEG within the size limit, and answers with an empty
// path, quickly, when there is no camera.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <algorithm>
#include <thread>

#include "platform/camera/FakeCameraCapture.h"
#include "platform/camera/FfmpegCamera.h"
#include "platform/core/Log.h"
#include "platform/image/ImageLoader.h"
#include "tests/common/TempDir.h"

namespace bc {
namespace {

// Drains the queue until `done` or a few seconds pass.
bool drainUntil(MainThreadQueue& q, const bool& done, double seconds = 10) {
    // Returns false when time runs out. `done` is taken by reference because a callback run by
    // drain() sets it; a copy would keep its first value and the loop would wait out the full
    // time. The steady clock keeps changes to the system time from altering the limit.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < end) {
        q.drain([](const std::function<void()>& f) { f(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done;
}

TEST(FfmpegCamera, TakesOneFrameOfTheTestSourceAsAJpegWithinTheLimit) {
    test::TempDir dir;
    MainThreadQueue queue;
    Log log;
    // lavfi is FFmpeg's input that makes frames from a filter, so no device is opened.
    FfmpegCamera camera(queue, log, {"lavfi", "testsrc=size=1280x720:rate=10", dir.path(), 5.0});
    ASSERT_TRUE(camera.hasCamera());
    EXPECT_EQ(camera.requestPermission(), Permission::Granted);
    std::string path;
    bool done = false;
    // The path is assigned before `done`, and both locals outlive the drain that runs this
    // callback.
    camera.takePicture([&](const std::string& p) { path = p, done = true; }, 640, true, PreferredCamera::Default);
    ASSERT_TRUE(drainUntil(queue, done));
    ASSERT_FALSE(path.empty());
    std::ifstream f(path, std::ios::binary);
    // Zeroed so that an empty file fails the marker check below instead of comparing stray memory.
    // FF D8 opens every JPEG.
    unsigned char head[3] = {};
    f.read(reinterpret_cast<char*>(head), 3);
    EXPECT_EQ(head[0], 0xFF);
    EXPECT_EQ(head[1], 0xD8);
    // The limit of 640 shrank 1280x720 to 640x360 with its proportions kept. Loading with a higher
    // limit of 1080 must not enlarge it.
    auto texture = camera.loadImageAtPath(path, 1080, true, true, false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 640);
    EXPECT_EQ(texture->height(), 360);
    EXPECT_FALSE(texture->isReadable());
}

TEST(FfmpegCamera, ASecondPictureWhileOneIsTakenAnswersEmptyAndTheNextOneWorks) {
    test::TempDir dir;
    MainThreadQueue queue;
    Log log;
    FfmpegCamera camera(queue, log, {"lavfi", "testsrc=size=320x240:rate=10", dir.path(), 5.0});
    std::vector<std::string> paths;
    auto take = [&] {
        camera.takePicture([&](const std::string& p) { paths.push_back(p); }, 1080, true,
                           PreferredCamera::Default);
    };
    // Nothing is drained between the two calls, so the second comes before the first has answered.
    take();
    take();
    bool two = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Same wait as drainUntil, written out because it waits for a number of answers and not for a
    // flag.
    while (paths.size() < 2 && std::chrono::steady_clock::now() < end) {
        queue.drain([](const std::function<void()>& f) { f(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    two = paths.size() == 2;
    ASSERT_TRUE(two);
    // Just one of the two is refused. Which answer arrives first is left open, so the empty one is
    // counted and not looked up by position.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), ""), 1);
    EXPECT_TRUE(log.contains("already being taken"));
    // Asked only after both answers are in: a real path now shows that the busy state ended with
    // the first picture.
    take();
    end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (paths.size() < 3 && std::chrono::steady_clock::now() < end) {
        queue.drain([](const std::function<void()>& f) { f(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[2], "");
}

TEST(FfmpegCamera, NoCameraAnswersWithNoPathAtOnce) {
    test::TempDir dir;
    MainThreadQueue queue;
    Log log;
    // The device path lies in a fresh temporary folder where nothing has that name.
    FfmpegCamera camera(queue, log, {"video4linux2", dir.file("no-such-video"), dir.path(), 5.0});
    EXPECT_FALSE(camera.hasCamera());
    // A value the camera would not give, so an empty answer can be told from no answer. The
    // one-second limit below, in place of the usual ten, checks that it comes quickly.
    std::string path = "unset";
    bool done = false;
    camera.takePicture([&](const std::string& p) { path = p, done = true; }, 1080, true, PreferredCamera::Default);
    ASSERT_TRUE(drainUntil(queue, done, 1.0));
    EXPECT_EQ(path, "");
    EXPECT_TRUE(log.contains("no camera"));
}

TEST(FfmpegCamera, AnUnopenableInputIsReportedNotHung) {
    test::TempDir dir;
    // Called directly, without a queue or callback: the error text is the return value, and a
    // failed grab must leave no output file behind.
    auto error = FfmpegCamera::grabFrame({"lavfi", "nosuchfilter", dir.path(), 2.0}, 1080,
                                         dir.path() / "x.jpg");
    EXPECT_NE(error, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.jpg"));
}

TEST(FakeCameraCapture, HeldAnswersArriveOnlyWhenDeliveredAndOnTheQueue) {
    MainThreadQueue queue;
    FakeCameraCapture camera(queue);
    camera.picturePath = "/photos/a.jpg";
    camera.holdAnswers = true;
    std::string got;
    camera.takePicture([&](const std::string& p) { got = p; }, 1080, true, PreferredCamera::Default);
    // Draining here shows that the held answer has not even been queued. deliver() then only
    // queues it, so a second drain is needed before the callback runs.
    queue.drain([](const std::function<void()>& f) { f(); });
    EXPECT_EQ(got, "");
    camera.deliver();
    EXPECT_EQ(got, "");  // not before the main thread drains
    queue.drain([](const std::function<void()>& f) { f(); });
    EXPECT_EQ(got, "/photos/a.jpg");
    ASSERT_EQ(camera.requests.size(), 1u);
    EXPECT_EQ(camera.requests[0].maxSize, 1080);
}

TEST(Permission, NamesItsValues) {
    EXPECT_EQ(permissionName(Permission::Denied), "Denied");
    EXPECT_EQ(permissionName(Permission::Granted), "Granted");
    EXPECT_EQ(permissionName(Permission::ShouldAsk), "ShouldAsk");
}

}  // namespace
}  // namespace bc
