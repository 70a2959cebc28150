#pragma once
// Saves files into the device's gallery (the user's videos):
//   gallery.createSavePayload().addFile(path).commit();   // no album name
// The files stay where they were; the gallery gets copies under names that
// replace nothing.

#include <string>
#include <utility>
#include <vector>

namespace bc {

class Gallery;

class SavePayload {
  public:
    SavePayload& addFile(std::string path) {
        files_.push_back(std::move(path));
        return *this;
    }
    const std::string& albumName() const { return album_; }
    const std::vector<std::string>& files() const { return files_; }
    // Copies the files into the gallery; false (logged) when any could not be saved.
    bool commit();

  private:
    friend class Gallery;
    SavePayload(Gallery& gallery, std::string album)
        : gallery_(&gallery), album_(std::move(album)) {}
    Gallery* gallery_;
    std::string album_;
    std::vector<std::string> files_;
};

class Gallery {
  public:
    virtual ~Gallery() = default;
    // An empty album name saves to the app's own album. Commit while the gallery exists.
    SavePayload createSavePayload(std::string albumName = {}) {
        return SavePayload(*this, std::move(albumName));
    }
    // What commit() does.
    virtual bool save(const std::string& albumName, const std::vector<std::string>& files) = 0;
};

inline bool SavePayload::commit() {
    return gallery_->save(album_, files_);
}

}  // namespace bc
