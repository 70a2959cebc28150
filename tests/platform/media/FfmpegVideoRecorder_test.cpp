/*
 * Records short clips with the FFmpeg recorder and checks the files by probing and decoding them.
 * feedRecorder commits pictures and sound in time order from one thread; dispose then ends the
 * input, the recorder finishes the file, and its callback waits on a MainThreadQueue until the
 * test drains it. The tests therefore either drain until the callback came, or wait with
 * waitUntilDone and drain afterwards to see the two steps apart. Log checks note the log's size
 * first, so only lines added since then count.
 */
#include "platform/media/FfmpegVideoRecorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <thread>

#include "MediaTestSupport.h"
#include "platform/core/Log.h"

namespace bc {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr int kRate = 48000;

// How a test feeds a recorder: pictures at `inputRate` (with a deterministic
// jitter of up to `jitterMs`), sound in blocks of `soundBlock` frames; the
// marker picture and the tone both start at 1 s.
struct Feed {
    const char* name;
    int width = 360;
    int height = 640;
    double seconds = 3;
    double inputRate = 30;
    double jitterMs = 0;
    int soundBlock = 1600;
    float keyframeInterval = 3;
    double soundFrom = 0;  // the sound input starts this late
    double gapFrom = 0;    // no sound is committed from gapFrom to gapTo
    // With both ends at 0 no block falls in the gap, since every time is at or past gapTo.
    double gapTo = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Feed's namespace; without
// it a failing case is printed as raw bytes.
void PrintTo(const Feed& feed, std::ostream* os) {
    *os << feed.name;
}

// Gives the time of picture k in nanoseconds. Picture 0 gets no jitter, so the timeline starts at
// exactly 0. The jitter must stay below half a picture's length to keep the times rising: at 30 Hz
// pictures are 33.3 ms apart, and with 8 ms of jitter two neighbours still lie at least 17.3 ms
// apart.
std::int64_t frameTimeNs(const Feed& feed, int k) {
    double t = k / feed.inputRate;
    if (feed.jitterMs > 0 && k > 0) {
        // -1..1, the same on every run.
        double wobble = std::sin(k * 12.9898) * 0.999;
        t += wobble * feed.jitterMs / 1000.0;
    }
    return static_cast<std::int64_t>(std::llround(t * 1e9));
}

RecorderSettings testSettings(const fs::path& folder) {
    RecorderSettings settings;
    settings.outputFolder = folder;
    // Simulated pacing makes the producer wait for the encoder instead of losing frames, so frame
    // counts do not depend on the machine's speed.
    settings.pacing = RecorderPacing::Simulated;
    settings.preset = "ultrafast";
    settings.encoderThreads = 2;
    return settings;
}

// Commits the whole feed in time order, as the engine would from one thread.
void feedRecorder(VideoRecorder& recorder, const Feed& feed) {
    std::vector<std::uint8_t> rgba;
    std::vector<float> sound(static_cast<std::size_t>(feed.soundBlock) * 2);
    const int frames = static_cast<int>(std::lround(feed.seconds * feed.inputRate));
    const auto totalSamples = static_cast<std::int64_t>(feed.seconds * kRate);
    const int markerFrame = static_cast<int>(std::lround(1.0 * feed.inputRate));
    std::int64_t nextSample = static_cast<std::int64_t>(feed.soundFrom * kRate);
    for (int k = 0; k < frames; ++k) {
        std::int64_t ts = frameTimeNs(feed, k);
        // Sound up to this picture's time goes first.
        while (nextSample < totalSamples && nextSample * 1000000000LL / kRate <= ts) {
            // The last block is cut so the sound does not pass totalSamples. Blocks that start
            // after the last picture are not sent at all: at 30 Hz the last picture of 3 s is at
            // 2.967 s, so with blocks of 1024 the one at sample 143360, 2.987 s, stays out. The
            // length checks leave a thirtieth of a second, which covers this.
            int n = static_cast<int>(
                std::min<std::int64_t>(feed.soundBlock, totalSamples - nextSample));
            double t = static_cast<double>(nextSample) / kRate;
            // The gap is tested at the start of a block, and a block is skipped whole. With blocks
            // of 1024 and a gap from 0.5 to 0.8 s, blocks 24 to 37 are left out, so the sound is
            // missing from 0.512 to 0.811 s.
            if (t < feed.gapFrom || t >= feed.gapTo) {
                for (int i = 0; i < n; ++i) {
                    float s = test::toneSample(nextSample + i, kRate, 1.0);
                    sound[2 * i] = sound[2 * i + 1] = s;
                }
                recorder.commitSamples(sound.data(), n, 2, kRate,
                                       nextSample * 1000000000LL / kRate);
            }
            // Moves on for skipped blocks too, so the sound after a gap keeps its true timestamps.
            nextSample += n;
        }
        // The scene moves by picture number; at 60 Hz only every other one is kept.
        int sceneFrame = static_cast<int>(std::lround(k * 30.0 / feed.inputRate));
        // At 60 Hz the even pictures 0, 2, 4 show scene frames 0, 1, 2, the same steps as a 30 Hz
        // feed; the marker falls on picture 60, also an even one.
        test::drawScene(rgba, feed.width, feed.height, sceneFrame, k == markerFrame);
        recorder.commitFrame(rgba.data(), feed.width, feed.height, feed.width * 4, ts);
    }
}

// Written by the completion callback through a reference, so it must outlive the recorder and
// whatever is still queued. It needs no lock, because the callback runs on the thread that drains
// the queue, which is the test's own.
struct Finished {
    int calls = 0;
    std::string path;
    std::thread::id thread;
};

// A recorder for `feed` whose completion lands in `finished`.
std::unique_ptr<FfmpegVideoRecorder> makeRecorder(const Feed& feed, MainThreadQueue& queue,
                                                  const RecorderSettings& settings,
                                                  Finished& finished) {
    // The recording is fixed at 30 pictures a second whatever the feed's inputRate, so a 60 Hz
    // feed has to be thinned out to half.
    Mp4Format format{feed.width, feed.height, 30.0, kRate, 2, 5909760, feed.keyframeInterval};
    return std::make_unique<FfmpegVideoRecorder>(
        format,
        [&finished](const std::string& path) {
            ++finished.calls;
            finished.path = path;
            finished.thread = std::this_thread::get_id();
        },
        queue, settings);
}

// Records the whole feed and returns the file's path, or an empty string if the callback never
// came. Draining before the recorder goes matters: one destroyed with its callback still pending
// deletes its file.
std::string recordToFile(const Feed& feed, const fs::path& folder) {
    MainThreadQueue queue;
    Finished finished;
    auto recorder = makeRecorder(feed, queue, testSettings(folder), finished);
    feedRecorder(*recorder, feed);
    recorder->dispose();
    EXPECT_TRUE(test::drainUntil(queue, [&] { return finished.calls > 0; })) << feed.name;
    return finished.path;
}

// ---------------------------------------------------------------------------
// The recorded file, checked from outside (ffprobe) and by decoding it back.

class RecordedClip : public ::testing::TestWithParam<Feed> {};

TEST_P(RecordedClip, isH264AndAacAtTheGivenSizeRateAndLength) {
    TempFolder folder;
    fs::path file = recordToFile(GetParam(), folder.path());
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(file.is_absolute());

    test::Probe p = test::probe(file);
    EXPECT_EQ(p.videoCodec, "h264");
    EXPECT_EQ(p.pixelFormat, "yuv420p");
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 640);
    EXPECT_EQ(p.audioCodec, "aac");
    EXPECT_EQ(p.audioProfile, "LC");
    EXPECT_EQ(p.sampleRate, kRate);
    EXPECT_EQ(p.channels, 2);
    EXPECT_NEAR(p.videoFrames, 90, 1);
    EXPECT_NEAR(p.duration, 3.0, 1.0 / 30);
    if (GetParam().jitterMs == 0) {
        EXPECT_EQ(p.frameRate, "30/1");
    }
    ASSERT_FALSE(p.keyframeTimes.empty());
    EXPECT_DOUBLE_EQ(p.keyframeTimes.front(), 0.0);
}

TEST_P(RecordedClip, showsTheSquareMovingAndTheToneStartsWithTheMarker) {
    TempFolder folder;
    const Feed& feed = GetParam();
    fs::path file = recordToFile(feed, folder.path());
    ASSERT_FALSE(file.empty());
    test::Decoded d = test::decodeBack(file);
    ASSERT_NEAR(static_cast<double>(d.pictures.size()), 90, 1);

    double markerTime = -1;
    int checked = 0;
    for (std::size_t i = 0; i < d.pictures.size(); ++i) {
        const auto& pic = d.pictures[i];
        if (pic.meanLuma > 200) {
            if (markerTime < 0) markerTime = pic.time;
            continue;
        }
        // Picture i shows scene frame i: the square's centre is where it was drawn.
        ASSERT_GE(pic.squareCenterX, 0) << "picture " << i;
        // The position is looked up by index, not by time, so one lost or repeated picture would
        // put the ones after it out of step with the scene.
        EXPECT_NEAR(pic.squareCenterX, test::squareX(static_cast<int>(i)) + test::kSquareSide / 2.0,
                    1.5)
            << "picture " << i;
        ++checked;
    }
    // Of 90 pictures one is the marker, leaving 89; this floor keeps the test from passing with
    // many pictures taken for markers.
    EXPECT_GE(checked, 85);
    ASSERT_GE(markerTime, 0) << "no marker picture";
    EXPECT_NEAR(markerTime, 1.0, feed.jitterMs / 1000.0 + 1e-3);
    ASSERT_GE(d.soundOnset, 0) << "no tone";
    // Sound and picture may lie at most one picture apart. With a late start or a gap before 1 s
    // this holds only if the missing sound was filled in and not closed up: a tone moved up by 0.5
    // s would miss by far.
    EXPECT_NEAR(d.soundOnset, markerTime, 1.0 / 30);
    EXPECT_NEAR(d.soundSeconds, 3.0, 1.0 / 30);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The late start and the gap both end before the tone at 1 s, so the same checks fit all five
// feeds.
INSTANTIATE_TEST_SUITE_P(
    Feeds, RecordedClip,
    ::testing::Values(Feed{"steady30fps"},
                      Feed{"jitteredFramesAndLargeSoundBlocks", 360, 640, 3, 30, 8, 4096},
                      Feed{"picturesAt60Hz", 360, 640, 3, 60, 0, 1024},
                      Feed{"soundStartsLate", 360, 640, 3, 30, 0, 1024, 3, 0.5},
                      Feed{"gapInTheSound", 360, 640, 3, 30, 0, 1024, 3, 0, 0.5, 0.8}),
    [](const auto& info) { return std::string(info.param.name); });

// Extra keyframes are allowed: each expected time must have one near it, and no two neighbours may
// lie further apart than the interval.
TEST(FfmpegVideoRecorder, keyframesComeAtEveryIntervalOfTheTimeline) {
    struct Case {
        Feed feed;
        std::vector<double> keyframes;
    };
    const Case cases[] = {
        {Feed{"every3s", 160, 96, 7, 30, 0, 1600, 3}, {0, 3, 6}},
        {Feed{"every1sJittered", 160, 96, 3.5, 30, 6, 1024, 1}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::path file = recordToFile(c.feed, folder.path());
        ASSERT_FALSE(file.empty()) << c.feed.name;
        std::vector<double> keys = test::probe(file).keyframeTimes;
        // Each interval's keyframe is there (within a frame's jitter) ...
        for (double want : c.keyframes) {
            // The tolerance is half a picture plus the jitter: 16.7 ms for the steady feed, where
            // a keyframe one picture late would be 33.3 ms off and fail, and 22.7 ms for the one
            // with 6 ms of jitter.
            bool found = std::any_of(keys.begin(), keys.end(), [&](double t) {
                return std::fabs(t - want) <= 1.0 / 60 + c.feed.jitterMs / 1000;
            });
            EXPECT_TRUE(found) << c.feed.name << ": no keyframe at " << want;
        }
        // ... and no gap between keyframes is longer than the interval.
        for (std::size_t i = 1; i < keys.size(); ++i)
            EXPECT_LE(keys[i] - keys[i - 1], c.feed.keyframeInterval + 1.0 / 60) << c.feed.name;
    }
}

// ---------------------------------------------------------------------------
// The completion callback.

TEST(FfmpegVideoRecorder, callsBackOnceOnTheMainThreadWithTheFinishedFile) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    Feed feed{"short", 160, 96, 0.5};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    feedRecorder(*recorder, feed);
    recorder->dispose();
    recorder->dispose();
    // Waits for the recorder without draining the queue, so the next line can see that the file is
    // done while the callback is still held back.
    ASSERT_TRUE(recorder->waitUntilDone(std::chrono::seconds(20)));
    EXPECT_EQ(finished.calls, 0) << "called back before the main thread drained its queue";

    // The second drain shows that the second dispose queued no further callback.
    test::drainAll(queue);
    test::drainAll(queue);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(finished.thread, std::this_thread::get_id());
    EXPECT_TRUE(fs::is_regular_file(finished.path));
    EXPECT_EQ(fs::path(finished.path).parent_path(), folder.path());
    // Only the finished file is left: no temporary one beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{fs::path(finished.path).filename()});
    EXPECT_FALSE(recorder->commitFrame(std::vector<std::uint8_t>(160 * 96 * 4).data(), 160, 96, 640,
                                       1000000000));
    // A recorder destroyed after its callback ran leaves the file to its owner.
    recorder.reset();
    EXPECT_TRUE(fs::is_regular_file(finished.path));
}

TEST(FfmpegVideoRecorder, recordingsInOneFolderGetTheirOwnNamesAndReplaceNothing) {
    TempFolder folder;
    Feed feed{"short", 160, 96, 0.3};
    std::string first = recordToFile(feed, folder.path());
    ASSERT_FALSE(first.empty());
    std::string original;
    {
        std::ifstream in(first, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string second = recordToFile(feed, folder.path());
    std::string third = recordToFile(feed, folder.path());
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    std::ifstream in(first, std::ios::binary);
    std::string now(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(now, original);
    EXPECT_EQ(folder.entries().size(), 3u);
}

// ---------------------------------------------------------------------------
// Failures: an error in the log, no file, and no callback.

TEST(FfmpegVideoRecorder, failuresLogAnErrorLeaveNoFileAndNeverCallBack) {
    struct Case {
        const char* name;
        int width, height;
        double frameRate;
        const char* preset;
        bool unwritableFolder;
        const char* logged;
    };
    const Case cases[] = {
        {"odd size", 361, 640, 30, "ultrafast", false, "is odd"},
        {"odd height", 360, 639, 30, "ultrafast", false, "is odd"},
        {"zero size", 0, 640, 30, "ultrafast", false, "out of range"},
        {"no frame rate", 360, 640, 0, "ultrafast", false, "frame rate"},
        {"unwritable folder", 160, 96, 30, "ultrafast", true, "cannot make folder"},
        {"encoder cannot open", 160, 96, 30, "no-such-preset", false, "H.264 encoder"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::path output = folder.path() / "videos";
        if (c.unwritableFolder) {
            // A folder inside a plain file can never be made, even by root.
            std::ofstream(folder.path() / "plain-file") << "x";
            output = folder.path() / "plain-file" / "videos";
        }
        RecorderSettings settings = testSettings(output);
        settings.preset = c.preset;
        MainThreadQueue queue;
        int calls = 0;
        std::size_t logFrom = Log::current().size();
        Mp4Format format{c.width, c.height, c.frameRate, kRate, 2, 5909760, 3};
        auto recorder = std::make_unique<FfmpegVideoRecorder>(
            format, [&](const std::string&) { ++calls; }, queue, settings);
        // Feeding goes on although the recorder has failed or the picture size differs from the
        // format; a caller need not look for the failure first.
        feedRecorder(*recorder, Feed{"failing", 160, 96, 0.3});
        recorder->dispose();
        // A failed recorder must count as done too, or a caller waiting for it would sit out the
        // whole timeout.
        ASSERT_TRUE(recorder->waitUntilDone(std::chrono::seconds(20))) << c.name;
        test::drainAll(queue);

        EXPECT_EQ(calls, 0) << c.name;
        EXPECT_TRUE(Log::current().contains(c.logged, logFrom)) << c.name;
        bool errorLogged = false;
        auto lines = Log::current().lines();
        for (std::size_t i = logFrom; i < lines.size(); ++i)
            errorLogged |= lines[i].level == LogLevel::Error &&
                           lines[i].text.find("VideoRecorder") != std::string::npos;
        EXPECT_TRUE(errorLogged) << c.name;
        // When the recorder fails early the folder may never have been made, which is as good as
        // empty.
        if (fs::exists(output)) {
            EXPECT_TRUE(fs::is_empty(output)) << c.name;
        }
        recorder.reset();
        test::drainAll(queue);
        EXPECT_EQ(calls, 0) << c.name;
    }
}

TEST(FfmpegVideoRecorder, aFullDiskLosesTheRecordingButLeavesNoHalfFile) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    std::size_t logFrom = Log::current().size();
    // Writes past 256 KiB fail as on a full disk (EFBIG instead of ENOSPC).
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG, which the
    // recorder can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process may raise that again up to the
    // hard limit but could not restore a lowered hard one.
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    Feed feed{"noise", 360, 640, 2};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    // Noise does not compress: the file outgrows the limit within a few frames.
    std::vector<std::uint8_t> rgba(360 * 640 * 4);
    // A fixed seed gives the same noise on every run. The top byte is used because the low bits of
    // such a generator repeat after a short cycle.
    std::uint32_t seed = 1;
    for (int k = 0; k < 60; ++k) {
        for (auto& byte : rgba)
            byte = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        recorder->commitFrame(rgba.data(), 360, 640, 360 * 4, k * 1000000000LL / 30);
    }
    recorder->dispose();
    bool done = recorder->waitUntilDone(std::chrono::seconds(20));
    // The limit and the signal handler belong to the whole process, so both are put back before
    // the next ASSERT, which could return early and leave later tests with them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(done);
    test::drainAll(queue);

    EXPECT_EQ(finished.calls, 0);
    EXPECT_TRUE(Log::current().contains("the recording is lost", logFrom));
    EXPECT_TRUE(folder.entries().empty());
}

TEST(FfmpegVideoRecorder, disposingBeforeAnyFrameMakesNoFileAndNeverCallsBack) {
    struct Case {
        const char* name;
        bool withSound;
    };
    for (Case c : {Case{"nothing at all", false}, Case{"sound only", true}}) {
        TempFolder folder;
        MainThreadQueue queue;
        Finished finished;
        std::size_t logFrom = Log::current().size();
        auto recorder = makeRecorder(Feed{"empty"}, queue, testSettings(folder.path()), finished);
        if (c.withSound) {
            std::vector<float> sound(2048, 0.25f);
            // Sound alone is accepted but makes no recording: without a picture no file is kept,
            // and dispose ends as if nothing had come.
            EXPECT_TRUE(recorder->commitSamples(sound.data(), 1024, 2, kRate, 0));
        }
        recorder->dispose();
        ASSERT_TRUE(recorder->waitUntilDone(std::chrono::seconds(20)));
        test::drainAll(queue);
        EXPECT_EQ(finished.calls, 0) << c.name;
        EXPECT_TRUE(folder.entries().empty()) << c.name;
        EXPECT_TRUE(Log::current().contains("disposed before any frame", logFrom)) << c.name;
    }
}

// ---------------------------------------------------------------------------
// A recorder that goes away before its callback ran (its scene was left).

TEST(FfmpegVideoRecorder, destroyedWhileRecordingItStopsAndLeavesNothing) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    Feed feed{"abandoned", 360, 640, 1};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    feedRecorder(*recorder, feed);
    // No dispose came first, so this drops a recording still in progress: the destructor has to
    // stop the work and remove the unfinished file.
    recorder.reset();
    test::drainAll(queue);
    EXPECT_EQ(finished.calls, 0);
    EXPECT_TRUE(folder.entries().empty());
}

TEST(FfmpegVideoRecorder, destroyedAfterFinishingButBeforeItsCallbackRanItDiscardsTheFile) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    Feed feed{"unheard", 160, 96, 0.5};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    feedRecorder(*recorder, feed);
    recorder->dispose();
    ASSERT_TRUE(recorder->waitUntilDone(std::chrono::seconds(20)));
    EXPECT_FALSE(queue.empty()) << "the callback should be waiting on the queue";
    // Until the callback has run the caller does not know the path, so the recorder still owns the
    // file and deletes it. Whatever is left on the queue then runs in the drain and must not call
    // back.
    recorder.reset();
    test::drainAll(queue);
    EXPECT_EQ(finished.calls, 0);
    EXPECT_TRUE(folder.entries().empty());
}

// ---------------------------------------------------------------------------
// Pacing.

TEST(FfmpegVideoRecorder, inRealTimeFramesTheEncoderCannotTakeAreDroppedAndLogged) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    RecorderSettings settings = testSettings(folder.path());
    // In real time a frame the encoder cannot take is dropped instead of waited for. One buffer,
    // one thread and a slow preset make that happen here.
    settings.pacing = RecorderPacing::RealTime;
    settings.preset = "medium";  // far slower than the producer
    settings.encoderThreads = 1;
    settings.frameBuffers = 1;
    std::size_t logFrom = Log::current().size();
    // The format's rate matches the 240 Hz timestamps below, so every picture has its own place on
    // the timeline and none is left out as surplus; drops can then come only from a slow encoder.
    Mp4Format format{1280, 720, 240.0, kRate, 2, 5909760, 3};
    FfmpegVideoRecorder recorder(
        format, [&](const std::string& path) { ++finished.calls, finished.path = path; }, queue,
        settings);
    // Two pictures of noise, made beforehand: committing costs a conversion,
    // encoding them costs far more.
    std::vector<std::uint8_t> noise[2];
    std::uint32_t seed = 7;
    for (auto& picture : noise) {
        picture.resize(1280 * 720 * 4);
        for (auto& byte : picture)
            byte = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    }
    const int frames = 60;
    for (int k = 0; k < frames; ++k)
        recorder.commitFrame(noise[k % 2].data(), 1280, 720, 1280 * 4, k * 1000000000LL / 240);
    recorder.dispose();
    ASSERT_TRUE(test::drainUntil(queue, [&] { return finished.calls > 0; }));

    FfmpegVideoRecorder::Stats stats = recorder.stats();
    EXPECT_GT(stats.framesDropped, 0);
    // Each committed frame is either encoded or dropped, so the two counts add up to 60; the file
    // must hold exactly the encoded ones.
    EXPECT_EQ(stats.framesEncoded + stats.framesDropped, frames);
    EXPECT_EQ(test::probe(finished.path).videoFrames, stats.framesEncoded);
    // Rate-limited: far fewer lines than drops.
    int dropLines = 0;
    auto lines = Log::current().lines();
    for (std::size_t i = logFrom; i < lines.size(); ++i)
        dropLines += lines[i].text.find("dropped") != std::string::npos &&
                     lines[i].text.find("encoder is behind") != std::string::npos;
    EXPECT_GE(dropLines, 1);
    EXPECT_LT(dropLines, stats.framesDropped);
}

TEST(FfmpegVideoRecorder, onTheSimulatedClockNoFrameIsDropped) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    RecorderSettings settings = testSettings(folder.path());
    settings.frameBuffers = 1;  // the producer waits on nearly every frame
    Feed feed{"backPressure", 320, 240, 2};
    auto recorder = makeRecorder(feed, queue, settings, finished);
    feedRecorder(*recorder, feed);
    recorder->dispose();
    ASSERT_TRUE(test::drainUntil(queue, [&] { return finished.calls > 0; }));
    EXPECT_EQ(recorder->stats().framesDropped, 0);
    EXPECT_EQ(recorder->stats().framesEncoded, 60);
    EXPECT_EQ(test::probe(finished.path).videoFrames, 60);
}

// ---------------------------------------------------------------------------
// Input of another size, rate or shape.

TEST(FfmpegVideoRecorder, scalesPicturesAndConvertsSoundToTheRecordingsFormat) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    Feed feed{"converted", 360, 640, 1};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    // Pictures at twice the size (each pixel doubled) with padded rows; mono
    // sound at 44.1 kHz.
    const int w = 720, h = 1280, stride = w * 4 + 64;
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(stride) * h, 0);
    std::vector<std::uint8_t> rgba;
    std::vector<float> mono(441);
    for (int k = 0; k < 30; ++k) {
        // Three blocks of 441 frames are 30 ms of sound for each 33.3 ms picture. Times come from
        // the sample count, so the sound is unbroken and ends at 0.9 s, well after the tone starts
        // at 0.5 s.
        for (int part = 0; part < 3; ++part) {
            std::int64_t sample = k * 1323 + part * 441;
            for (int i = 0; i < 441; ++i) mono[i] = test::toneSample(sample + i, 44100, 0.5);
            recorder->commitSamples(mono.data(), 441, 1, 44100, sample * 1000000000LL / 44100);
        }
        test::drawScene(rgba, 360, 640, k, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                std::copy_n(&rgba[(std::size_t(y / 2) * 360 + x / 2) * 4], 4,
                            &padded[std::size_t(y) * stride + std::size_t(x) * 4]);
        EXPECT_TRUE(recorder->commitFrame(padded.data(), w, h, stride, k * 1000000000LL / 30));
    }
    recorder->dispose();
    ASSERT_TRUE(test::drainUntil(queue, [&] { return finished.calls > 0; }));
    test::Probe p = test::probe(finished.path);
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 640);
    EXPECT_EQ(p.sampleRate, kRate);
    EXPECT_EQ(p.channels, 2);
    test::Decoded d = test::decodeBack(finished.path);
    ASSERT_EQ(d.pictures.size(), 30u);
    // Positions are in the recording's 360-pixel width, so the doubled input must have been scaled
    // back to the scene's own size.
    EXPECT_NEAR(d.pictures[10].squareCenterX, test::squareX(10) + test::kSquareSide / 2.0, 1.5);
    EXPECT_NEAR(d.soundOnset, 0.5, 0.01);
}

TEST(FfmpegVideoRecorder, badInputIsIgnoredAndTheRecordingGoesOn) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    Feed feed{"survivor", 160, 96, 0.5};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    std::vector<std::uint8_t> rgba(160 * 96 * 4, 128);
    std::vector<float> sound(2048, 0.1f);
    sound[7] = std::nanf("");
    sound[9] = INFINITY;
    struct Frame {
        const char* name;
        const std::uint8_t* data;
        int width, height, stride;
    };
    // The huge frame has a stride that fits its width, so its size alone must get it refused, and
    // before any pixel is read, since the buffer holds only 160 by 96.
    for (Frame f :
         {Frame{"null", nullptr, 160, 96, 640}, Frame{"zero width", rgba.data(), 0, 96, 640},
          Frame{"short stride", rgba.data(), 160, 96, 100},
          Frame{"huge", rgba.data(), 100000, 96, 400000}})
        EXPECT_FALSE(recorder->commitFrame(f.data, f.width, f.height, f.stride, 0)) << f.name;
    EXPECT_FALSE(recorder->commitSamples(nullptr, 1024, 2, kRate, 0));
    EXPECT_FALSE(recorder->commitSamples(sound.data(), 1024, 0, kRate, 0));
    EXPECT_FALSE(recorder->commitSamples(sound.data(), 1024, 2, 0, 0));
    EXPECT_FALSE(recorder->commitSamples(sound.data(), -5, 2, kRate, 0));
    // Not-a-number samples become silence instead of failing the encoder.
    EXPECT_TRUE(recorder->commitSamples(sound.data(), 1024, 2, kRate, 0));
    feedRecorder(*recorder, feed);
    recorder->dispose();
    ASSERT_TRUE(test::drainUntil(queue, [&] { return finished.calls > 0; }));
    // 0.5 s at 30 Hz gives 15 pictures, so the refused frames added none and the bad input did not
    // stop the recorder.
    EXPECT_EQ(test::probe(finished.path).videoFrames, 15);
}

// The renderer's words go in as they are; the recording shows what the same
// picture as RGBA bytes shows, and bad words are refused like bad bytes.
TEST(FfmpegVideoRecorder, takesTheRenderersArgbWordsAsItTakesRgba) {
    TempFolder folder;
    MainThreadQueue queue;
    Finished finished;
    Feed feed{"words", 360, 640, 0.5};
    auto recorder = makeRecorder(feed, queue, testSettings(folder.path()), finished);
    const int strideWords = feed.width + 8;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(strideWords) * feed.height);
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(recorder->commitFrameArgb(nullptr, feed.width, feed.height, strideWords, 0));
    EXPECT_FALSE(recorder->commitFrameArgb(words.data(), feed.width, feed.height, 10, 0));
    for (int k = 0; k < 15; ++k) {
        test::drawScene(rgba, feed.width, feed.height, k, false);
        for (int y = 0; y < feed.height; ++y)
            for (int x = 0; x < feed.width; ++x) {
                const std::uint8_t* p = &rgba[(std::size_t(y) * feed.width + x) * 4];
                // Alpha is the top byte, then red, green and blue: the bytes 0x10, 0x20, 0x30
                // become 0xFF102030.
                words[std::size_t(y) * strideWords + x] =
                    0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            }
        EXPECT_TRUE(recorder->commitFrameArgb(words.data(), feed.width, feed.height, strideWords,
                                              k * 1000000000LL / 30));
    }
    recorder->dispose();
    ASSERT_TRUE(test::drainUntil(queue, [&] { return finished.calls > 0; }));
    test::Decoded d = test::decodeBack(finished.path);
    ASSERT_EQ(d.pictures.size(), 15u);
    EXPECT_NEAR(d.pictures[10].squareCenterX, test::squareX(10) + test::kSquareSide / 2.0, 1.5);
}

TEST(FfmpegVideoRecorderFactory, makesRecordersWithTheCallersFormat) {
    TempFolder folder;
    MainThreadQueue queue;
    FfmpegVideoRecorderFactory factory(queue, testSettings(folder.path()));
    std::string path;
    auto recorder = factory.create(
        160, 96, 30.0f, kRate, 2, [&](const std::string& p) { path = p; }, 5909760, 3.0f);
    feedRecorder(*recorder, Feed{"factory", 160, 96, 0.5});
    recorder->dispose();
    // The path is set only by the callback, so a non-empty one means the file is finished.
    ASSERT_TRUE(test::drainUntil(queue, [&] { return !path.empty(); }));
    test::Probe p = test::probe(path);
    EXPECT_EQ(p.width, 160);
    EXPECT_EQ(p.height, 96);
    EXPECT_EQ(p.videoFrames, 15);
}

}  // namespace
}  // namespace bc
