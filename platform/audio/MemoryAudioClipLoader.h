#pragma once
// A loader for tests: clips put in by path, nothing read from disk.

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLoader.h"
#include "platform/core/Log.h"

namespace bc {

class MemoryAudioClipLoader final : public AudioClipLoader {
  public:
    void put(const std::string& path, std::shared_ptr<const AudioClip> clip) {
        clips_[path] = std::move(clip);
    }
    std::shared_ptr<const AudioClip> load(const std::string& path) override {
        auto it = clips_.find(path);
        if (it != clips_.end() && it->second) return it->second;
        logError("AudioClip: cannot load '" + path + "': no such clip");
        return nullptr;
    }

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace bc
