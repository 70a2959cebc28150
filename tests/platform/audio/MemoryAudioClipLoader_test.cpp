/*
 * Puts a clip of ten stereo frames in under a path and checks that load() returns that very
 * object, while an unknown path gives nullptr and a log line.
 */
#include "platform/audio/MemoryAudioClipLoader.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace bc {
namespace {

TEST(MemoryAudioClipLoader, GivesTheClipPutInOrNoneWithALogLine) {
    MemoryAudioClipLoader loader;
    auto clip = std::make_shared<const AudioClip>("b1", std::vector<float>(20, 0.0f));
    loader.put("music/b1.ogg", clip);
    EXPECT_EQ(loader.load("music/b1.ogg"), clip);
    const std::size_t from = Log::current().size();
    EXPECT_EQ(loader.load("music/b2.ogg"), nullptr);
    EXPECT_TRUE(Log::current().contains("AudioClip: cannot load 'music/b2.ogg'", from));
}

}  // namespace
}  // namespace bc
