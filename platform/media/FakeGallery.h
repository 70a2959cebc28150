#pragma once
// Remembers every committed save.

#include <string>
#include <vector>

#include "platform/media/Gallery.h"

namespace bc {

class FakeGallery final : public Gallery {
  public:
    struct Save {
        std::string albumName;
        std::vector<std::string> files;
    };
    std::vector<Save> saves;  // one entry per commit
    bool result = true;

    bool save(const std::string& albumName, const std::vector<std::string>& files) override {
        saves.push_back({albumName, files});
        return result;
    }
};

}  // namespace bc
