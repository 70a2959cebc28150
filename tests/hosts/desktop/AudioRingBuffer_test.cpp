#include "hosts/desktop/AudioRingBuffer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace bc {
namespace {

// Stereo frames numbered from `first`: both channels hold the frame's number.
std::vector<float> frames(int first, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), 2, static_cast<float>(first + i));
    return out;
}

std::vector<float> readFrames(AudioRingBuffer& ring, int count, int* real = nullptr) {
    std::vector<float> out(static_cast<std::size_t>(count) * 2, -1.0f);
    int got = ring.read(out.data(), count);
    if (real) *real = got;
    return out;
}

TEST(AudioRingBuffer, PassesSoundThroughInOrderAcrossTheWrap) {
    AudioRingBuffer ring(8);
    int next = 0, expect = 0;
    // Writes and reads of odd sizes walk the head round the buffer many times.
    for (int round = 0; round < 20; ++round) {
        auto in = frames(next, 5);
        ring.write(in.data(), 5);
        next += 5;
        int real = 0;
        auto out = readFrames(ring, 5, &real);
        ASSERT_EQ(real, 5);
        EXPECT_EQ(out, frames(expect, 5)) << "round " << round;
        expect += 5;
    }
    EXPECT_EQ(ring.droppedFrames(), 0);
    EXPECT_EQ(ring.underrunFrames(), 0);
}

TEST(AudioRingBuffer, BeyondTheBoundTheOldestSoundIsDropped) {
    struct Case {
        std::vector<int> writes;  // sizes, frames numbered on from 0
        int wantFirst;            // the oldest frame left
    };
    const Case cases[] = {
        {{6, 6}, 4},  // the second write pushes out the first four
        {{20}, 12},   // one write larger than the whole buffer keeps its newest
        {{3, 3, 3}, 1},
    };
    for (const Case& c : cases) {
        AudioRingBuffer ring(8);
        int next = 0;
        for (int n : c.writes) {
            auto in = frames(next, n);
            ring.write(in.data(), n);
            next += n;
        }
        EXPECT_EQ(ring.size(), 8);
        EXPECT_EQ(ring.droppedFrames(), next - 8);
        EXPECT_EQ(readFrames(ring, 8), frames(c.wantFirst, 8)) << "first " << c.wantFirst;
    }
}

TEST(AudioRingBuffer, UnderrunGivesSilenceAfterWhatIsLeft) {
    AudioRingBuffer ring(8);
    auto in = frames(1, 3);
    ring.write(in.data(), 3);
    int real = 0;
    auto out = readFrames(ring, 5, &real);
    EXPECT_EQ(real, 3);
    std::vector<float> want = frames(1, 3);
    want.insert(want.end(), 4, 0.0f);
    EXPECT_EQ(out, want);
    EXPECT_EQ(ring.underrunFrames(), 2);
    EXPECT_EQ(readFrames(ring, 2, &real), std::vector<float>(4, 0.0f));
    EXPECT_EQ(real, 0);
}

TEST(AudioRingBuffer, KeepNewestDropsABacklogButKeepsTheLatestSound) {
    AudioRingBuffer ring(16);
    auto in = frames(0, 12);
    ring.write(in.data(), 12);
    ring.keepNewest(4);
    EXPECT_EQ(ring.size(), 4);
    EXPECT_EQ(readFrames(ring, 4), frames(8, 4));
    ring.keepNewest(4);  // less than that waiting: nothing happens
    EXPECT_EQ(ring.droppedFrames(), 8);
}

TEST(AudioRingBuffer, AProducerAndAConsumerThreadNeverTearAFrame) {
    // The mixer writes on the main thread while the sound card reads on its
    // own: every frame read is whole, and real frames come out in order.
    AudioRingBuffer ring(256);
    constexpr int kTotal = 200000;
    std::thread producer([&] {
        for (int next = 0; next < kTotal; next += 100) {
            auto in = frames(next, 100);
            ring.write(in.data(), 100);
        }
    });
    float last = -1;
    bool torn = false, backwards = false;
    std::vector<float> out(2 * 64);
    while (last < kTotal - 1) {
        ring.read(out.data(), 64);
        for (int i = 0; i < 64; ++i) {
            float l = out[2 * i], r = out[2 * i + 1];
            if (l != r) torn = true;
            if (l == 0 && r == 0) continue;  // silence on an underrun
            if (l <= last) backwards = true;
            last = l;
        }
        if (torn || backwards) break;
    }
    producer.join();
    EXPECT_FALSE(torn);
    EXPECT_FALSE(backwards);
}

}  // namespace
}  // namespace bc
