/*
 * Checks the bounded hand-over between the threads that produce pictures and sound and the one
 * that encodes them. Pictures are limited by a fixed set of buffers that go through acquire, push,
 * pop and release; sound is limited by the number of frames queued. Closing lets the consumer
 * finish what is queued, cancelling discards it, and both turn producers away.
 */
#include "platform/media/EncodeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace bc {
namespace {

using namespace std::chrono_literals;

AudioBlock sound(int frames) {
    AudioBlock b;
    b.frames = frames;
    b.channels = 1;
    b.sampleRate = 48000;
    b.samples.assign(static_cast<std::size_t>(frames), 0.0f);
    return b;
}

TEST(EncodeQueue, aProducerGetsNoBufferWhenAllAreInUseAndItWillNotWait) {
    EncodeQueue queue(2, 48000);
    FrameBuffer* a = queue.acquire(0ns);
    FrameBuffer* b = queue.acquire(0ns);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(queue.acquire(1ms), nullptr);
    queue.push(a);
    EXPECT_EQ(queue.acquire(0ns), nullptr) << "a queued picture still holds its buffer";
    auto item = queue.pop();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->frame, a);
    // Taking the item out is not enough; the buffer becomes free only when the consumer releases
    // it.
    queue.release(a);
    EXPECT_EQ(queue.acquire(0ns), a) << "buffers are reused";
    // Buffers that were acquired but never pushed go back this way.
    queue.giveBack(a);
    queue.giveBack(b);
}

TEST(EncodeQueue, aProducerThatWaitsForeverGetsTheNextReleasedBuffer) {
    EncodeQueue queue(1, 48000);
    queue.push(queue.acquire(0ns));
    std::atomic<FrameBuffer*> got{nullptr};
    // The thread may start waiting before or after the release below; the result is the same in
    // both orders.
    std::thread producer([&] { got = queue.acquire(EncodeQueue::kForever); });
    auto item = queue.pop();
    ASSERT_TRUE(item);
    queue.release(item->frame);
    producer.join();
    EXPECT_EQ(got.load(), item->frame);
}

TEST(EncodeQueue, closingWakesWaitingProducersAndStillDeliversWhatWasQueued) {
    // One buffer and room for 1000 sound frames, both used up below, so each waiter has to block.
    EncodeQueue queue(1, 1000);
    FrameBuffer* frame = queue.acquire(0ns);
    queue.push(frame);
    ASSERT_TRUE(queue.push(sound(1000), 0ns));
    std::atomic<int> woke{0};
    std::thread pictureWaiter([&] { woke += queue.acquire(EncodeQueue::kForever) == nullptr; });
    std::thread soundWaiter([&] { woke += !queue.push(sound(10), EncodeQueue::kForever); });
    std::this_thread::sleep_for(5ms);
    queue.close();
    pictureWaiter.join();
    soundWaiter.join();
    EXPECT_EQ(woke.load(), 2);

    auto first = queue.pop();
    auto second = queue.pop();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->frame, frame);
    EXPECT_EQ(second->audio.frames, 1000);
    // Once closed and drained, pop returns empty instead of waiting for more.
    EXPECT_FALSE(queue.pop());
    EXPECT_FALSE(queue.push(sound(1), 0ns));
}

TEST(EncodeQueue, cancellingDropsWhatWasQueuedAndReturnsItsBuffers) {
    EncodeQueue queue(2, 48000);
    queue.push(queue.acquire(0ns));
    queue.push(sound(100), 0ns);
    queue.cancel();
    EXPECT_FALSE(queue.pop());
    EXPECT_EQ(queue.acquire(0ns), nullptr) << "a cancelled queue hands out nothing";
}

TEST(EncodeQueue, soundIsBoundedByTheFramesQueuedButNeverStuckOnOneLargeBlock) {
    EncodeQueue queue(1, 1000);
    EXPECT_TRUE(queue.push(sound(600), 0ns));
    EXPECT_FALSE(queue.push(sound(600), 1ms)) << "over the bound";
    EXPECT_TRUE(queue.push(sound(400), 0ns)) << "exactly at the bound";
    queue.pop();
    queue.pop();
    // Without this exception a block above the bound could never be accepted, and its producer
    // would wait forever.
    EXPECT_TRUE(queue.push(sound(5000), 0ns)) << "larger than the bound, into an empty queue";
}

}  // namespace
}  // namespace bc
