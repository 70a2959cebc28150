/*
 * Gives permissions their names and turns photo files into textures through the image loader.
 */
#include "platform/camera/CameraCapture.h"

#include "platform/image/ImageLoader.h"

namespace bc {

std::string_view permissionName(Permission permission) {
    switch (permission) {
        case Permission::Denied: return "Denied";
        case Permission::Granted: return "Granted";
        case Permission::ShouldAsk: return "ShouldAsk";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Denied";
}

std::shared_ptr<Texture> loadPhotoFile(const std::string& path, int maxSize,
                                       bool markTextureNonReadable, bool generateMipmaps) {
    // An empty path is the "nothing taken" answer, so it gives null without trying a load.
    if (path.empty()) return nullptr;
    TextureOptions options;
    options.mipmaps = generateMipmaps;
    options.readable = !markTextureNonReadable;
    return loadImageFile(path, maxSize, options);
}

}  // namespace bc
