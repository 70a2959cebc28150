#pragma once
// The device camera, as the photo screen asks for it: the permission, one
// picture saved to a file, and loading a photo file into a texture.
//
//   camera.takePicture([](const std::string& path) { ... }, 1080);
//
// The callback runs later on the main thread (through the main-thread queue),
// with the saved photo's path, or with an empty path when nothing was taken.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/image/Texture.h"

namespace bc {

enum class Permission { Denied, Granted, ShouldAsk };
// "Denied", "Granted", "ShouldAsk".
std::string_view permissionName(Permission permission);

enum class PreferredCamera { Default, Rear, Front };

class CameraCapture {
  public:
    using PictureCallback = std::function<void(const std::string& path)>;
    virtual ~CameraCapture() = default;

    virtual Permission requestPermission() = 0;
    // False when the device has no camera to ask; takePicture then answers
    // with an empty path.
    virtual bool hasCamera() const = 0;
    // A picture whose longer side is at most maxSize pixels.
    virtual Permission takePicture(PictureCallback callback, int maxSize, bool saveAsJpeg = true,
                                   PreferredCamera camera = PreferredCamera::Default) = 0;
    // The image file as a texture, its longer side at most maxSize; null (and
    // logged) when it cannot be decoded. Colour is always sRGB here.
    virtual std::shared_ptr<Texture> loadImageAtPath(const std::string& path, int maxSize,
                                                     bool markTextureNonReadable = true,
                                                     bool generateMipmaps = true,
                                                     bool linearColorSpace = false) = 0;
};

// The loader both the camera and the gallery picker use.
std::shared_ptr<Texture> loadPhotoFile(const std::string& path, int maxSize,
                                       bool markTextureNonReadable, bool generateMipmaps);

}  // namespace bc
