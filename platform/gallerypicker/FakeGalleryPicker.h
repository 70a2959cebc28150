#pragma once
// A picker that "chooses" the file a test names (empty: the user cancels),
// answered on the main thread, at once or when deliver() is called. The MIME
// filter is honoured as a real picker would: a file not of the type is not
// offered, which reads as a cancel.

#include <string>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/camera/LoadsPhotoFiles.h"
#include "platform/gallerypicker/GalleryPicker.h"

namespace bc {

class FakeGalleryPicker final : public LoadsPhotoFiles<GalleryPicker> {
  public:
    explicit FakeGalleryPicker(MainThreadQueue& queue) : queue_(queue) {}

    std::string chosenPath;
    bool holdAnswers = false;

    struct Request {
        std::string title, mimeType;
    };
    std::vector<Request> requests;

    Permission pickImage(PickCallback callback, const std::string& title,
                         const std::string& mimeType) override {
        requests.push_back({title, mimeType});
        held_.push_back({std::move(callback), mimeType});
        if (!holdAnswers) deliver();
        return Permission::Granted;
    }
    void deliver() {
        for (auto& h : held_) {
            std::string path =
                !chosenPath.empty() && fileMatchesMime(chosenPath, h.mime) ? chosenPath : "";
            queue_.post([cb = std::move(h.callback), path] { cb(path); });
        }
        held_.clear();
    }

  private:
    struct Held {
        PickCallback callback;
        std::string mime;
    };
    MainThreadQueue& queue_;
    std::vector<Held> held_;
};

}  // namespace bc
