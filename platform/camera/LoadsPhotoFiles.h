#pragma once
// The photo loader every camera and gallery backend shares: derive from
// LoadsPhotoFiles<CameraCapture> (or <GalleryPicker>) instead of the interface.

#include <memory>
#include <string>

#include "platform/camera/CameraCapture.h"

namespace bc {

template <class Interface>
class LoadsPhotoFiles : public Interface {
  public:
    std::shared_ptr<Texture> loadImageAtPath(const std::string& path, int maxSize,
                                             bool markTextureNonReadable, bool generateMipmaps,
                                             bool /*linearColorSpace: photos are sRGB*/) override {
        return loadPhotoFile(path, maxSize, markTextureNonReadable, generateMipmaps);
    }
};

}  // namespace bc
