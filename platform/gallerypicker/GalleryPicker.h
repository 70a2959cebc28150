#pragma once
// The device gallery's picker: the user chooses one image.
//
//   picker.pickImage([](const std::string& path) { ... }, "Select a PNG image", "image/png");
//
// The callback runs later on the main thread, with the chosen file's path, or
// an empty path when the user cancelled. Only files of the MIME filter are
// offered ("image/png", "image/jpeg" or "image/*").

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/camera/CameraCapture.h"

namespace bc {

class GalleryPicker {
  public:
    using PickCallback = std::function<void(const std::string& path)>;
    virtual ~GalleryPicker() = default;

    virtual Permission pickImage(PickCallback callback, const std::string& title,
                                 const std::string& mimeType) = 0;
    // As CameraCapture::loadImageAtPath.
    virtual std::shared_ptr<Texture> loadImageAtPath(const std::string& path, int maxSize,
                                                     bool markTextureNonReadable = true,
                                                     bool generateMipmaps = true,
                                                     bool linearColorSpace = false) = 0;
};

// True when the file at `path` is of `mimeType`, judged by its first bytes
// (not its name): "image/png", "image/jpeg", or "image/*" for either.
bool fileMatchesMime(const std::string& path, std::string_view mimeType);

}  // namespace bc
