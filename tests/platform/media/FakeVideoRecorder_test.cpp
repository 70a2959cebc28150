/*
 * Checks that the fake recorder keeps the rules its callers rely on: frames are noted until
 * dispose and refused after it, and the completion callback runs once, only when the main-thread
 * queue is drained. The factory keeps a record of each recorder, which the test still reads after
 * the recorder is destroyed.
 */
#include "platform/media/FakeVideoRecorder.h"

#include <gtest/gtest.h>

#include "MediaTestSupport.h"

namespace bc {
namespace {

TEST(FakeVideoRecorder, behavesLikeTheRealOneTowardsItsCaller) {
    MainThreadQueue queue;
    FakeVideoRecorderFactory factory(queue);
    factory.path = "/data/clip.mp4";
    std::vector<std::string> finished;
    auto recorder = factory.create(
        540, 960, 30, 48000, 2, [&](const std::string& p) { finished.push_back(p); }, 5909760, 3);
    ASSERT_EQ(factory.recordings.size(), 1u);
    const FakeRecording& rec = *factory.recordings[0];
    EXPECT_EQ(rec.width, 540);
    EXPECT_EQ(rec.bitrate, 5909760);
    EXPECT_FLOAT_EQ(rec.keyframeInterval, 3);
    std::uint8_t pixel[4] = {};
    float samples[2] = {};
    EXPECT_TRUE(recorder->commitFrame(pixel, 1, 1, 4, 5));
    // A recorder that only takes RGBA gets the renderer's words reordered.
    const std::uint32_t word = 0xFF102030u;
    // The stride counts words here, so one pixel is 1, against 4 bytes in commitFrame.
    EXPECT_TRUE(recorder->commitFrameArgb(&word, 1, 1, 1, 5));
    EXPECT_TRUE(recorder->commitSamples(samples, 1, 2, 48000, 5));
    recorder->dispose();
    recorder->dispose();
    EXPECT_FALSE(recorder->commitFrame(pixel, 1, 1, 4, 6));
    EXPECT_TRUE(finished.empty()) << "only through the main-thread queue";
    test::drainAll(queue);
    EXPECT_EQ(finished, std::vector<std::string>{"/data/clip.mp4"});
    // Both accepted frames carry time 5; the one refused after dispose, at time 6, left no trace.
    EXPECT_EQ(rec.frameTimestamps, (std::vector<std::int64_t>{5, 5}));

    // Destroyed before the queue ran: no callback.
    auto second = factory.create(
        2, 2, 30, 48000, 2, [&](const std::string& p) { finished.push_back(p); }, 1, 1);
    second->dispose();
    second.reset();
    test::drainAll(queue);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(factory.recordings[1]->destroyed);
}

}  // namespace
}  // namespace bc
