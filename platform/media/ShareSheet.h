#pragma once
// Hands files to the system's share sheet:
//   shareSheet.createPayload().addFile(path).commit();

#include <string>
#include <utility>
#include <vector>

namespace bc {

class ShareSheet;

class SharePayload {
  public:
    SharePayload& addFile(std::string path) {
        files_.push_back(std::move(path));
        return *this;
    }
    const std::vector<std::string>& files() const { return files_; }
    // Opens the share sheet for the files added; false (logged) when it could not.
    bool commit();

  private:
    friend class ShareSheet;
    explicit SharePayload(ShareSheet& sheet) : sheet_(&sheet) {}
    ShareSheet* sheet_;
    std::vector<std::string> files_;
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // The payload refers to this sheet: commit it while the sheet exists.
    SharePayload createPayload() { return SharePayload(*this); }
    // What commit() does.
    virtual bool share(const std::vector<std::string>& files) = 0;
};

inline bool SharePayload::commit() {
    return sheet_->share(files_);
}

}  // namespace bc
