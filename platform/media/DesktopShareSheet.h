#pragma once
// Sharing on the desktop, where there is no share sheet: each file is copied into
// <videos>/bailacaras under a name that replaces nothing, the copy's path goes on
// the clipboard and the folder is opened with the system, so the user can send
// it on with whatever they use.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/ShareSheet.h"

namespace bc {

class DesktopShareSheet final : public ShareSheet {
  public:
    using TextCall = std::function<void(const std::string&)>;
    // `videosFolder`: usually userVideosFolder(). `putOnClipboard` and
    // `openFolder` are the system's clipboard and "open with the system"; the
    // folder goes to `openFolder` as a file: address (see fileAddress).
    DesktopShareSheet(std::filesystem::path videosFolder, TextCall putOnClipboard,
                      TextCall openFolder);

    // Copies every file it can; the clipboard gets their paths, one a line.
    bool share(const std::vector<std::string>& files) override;

    std::filesystem::path folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    TextCall putOnClipboard_;
    TextCall openFolder_;
};

// "file:///home/ana/V%C3%ADdeos/bailacaras" for a path: absolute, every byte
// that may not stand in an address percent-encoded. Empty (logged) when the
// path has none (a relative path whose folder is unknown).
std::string fileAddress(const std::filesystem::path& path);

}  // namespace bc
