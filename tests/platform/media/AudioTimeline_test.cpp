/*
 * Checks how sound blocks with imprecise timestamps are laid end to end on one running frame
 * counter. Each placement reports how much silence to insert before the block and how many of its
 * leading frames to skip, and then moves the counter on.
 */
#include "platform/media/AudioTimeline.h"

#include <gtest/gtest.h>

namespace bc {
namespace {

TEST(AudioTimeline, placesEachBlockAfterTheLastUnlessItsTimeIsOffByMoreThanTheTolerance) {
    struct Block {
        std::int64_t start, frames;
        // Expected results: frames of silence before the block, frames cut from its head, and the
        // counter afterwards. An early block at 700 with the counter at 1000 skips 300, and its
        // other 700 frames end at 1700.
        std::int64_t silence, skip, positionAfter;
    };
    struct Case {
        const char* name;
        std::vector<Block> blocks;
    };
    // Tolerance 100 frames throughout.
    const Case cases[] = {
        {"back to back", {{0, 1000, 0, 0, 1000}, {1000, 1000, 0, 0, 2000}}},
        {"jitter within the tolerance follows the counter",
         {{0, 1000, 0, 0, 1000}, {1090, 1000, 0, 0, 2000}, {1910, 1000, 0, 0, 3000}}},
        {"a late block leaves a gap of silence",
         {{0, 1000, 0, 0, 1000}, {1500, 1000, 500, 0, 2500}}},
        {"an early block loses its overlap", {{0, 1000, 0, 0, 1000}, {700, 1000, 0, 300, 1700}}},
        {"a block wholly overlapped is dropped", {{0, 1000, 0, 0, 1000}, {0, 500, 0, 500, 1000}}},
        {"sound that starts late starts with silence", {{4800, 1000, 4800, 0, 5800}}},
        {"sound stamped before the zero loses its head", {{-480, 1000, 0, 480, 520}}},
    };
    for (const Case& c : cases) {
        // A new timeline for each case, since the counter carries over from block to block.
        AudioTimeline timeline(100);
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            const Block& b = c.blocks[i];
            AudioTimeline::Placement p = timeline.place(b.start, b.frames);
            EXPECT_EQ(p.silenceBefore, b.silence) << c.name << ", block " << i;
            EXPECT_EQ(p.skipFrames, b.skip) << c.name << ", block " << i;
            EXPECT_EQ(timeline.position(), b.positionAfter) << c.name << ", block " << i;
        }
    }
}

TEST(AudioTimeline, fillsUpToAnEndButNeverBack) {
    AudioTimeline timeline(100);
    timeline.place(0, 1000);
    EXPECT_EQ(timeline.fillTo(1600), 600);
    EXPECT_EQ(timeline.position(), 1600);
    EXPECT_EQ(timeline.fillTo(1200), 0);
    EXPECT_EQ(timeline.position(), 1600);
}

}  // namespace
}  // namespace bc
