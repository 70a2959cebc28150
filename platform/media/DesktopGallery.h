#pragma once
// The gallery on the desktop: the user's videos folder. Each file is copied into
// <videos>/<album> (album "bailacaras" when none is named) under a name that
// replaces nothing; the original stays.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/Gallery.h"

namespace bc {

class DesktopGallery final : public Gallery {
  public:
    explicit DesktopGallery(std::filesystem::path videosFolder)
        : videos_(std::move(videosFolder)) {}

    // An album name must be one plain folder name; any other is refused.
    bool save(const std::string& albumName, const std::vector<std::string>& files) override;

    // The last copies made, for the host to show or a test to check.
    const std::vector<std::filesystem::path>& lastSaved() const { return lastSaved_; }

  private:
    std::filesystem::path videos_;
    std::vector<std::filesystem::path> lastSaved_;
};

}  // namespace bc
