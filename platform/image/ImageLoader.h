#pragma once
// Image files to textures: photos from the camera or the gallery, and textures
// packaged in the assets folder. A missing, truncated or undecodable file, or
// one beyond the size limits, gives null and a logged line. Any thread may
// load: the new texture is the caller's alone until it hands it on.

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/image/Texture.h"

namespace bc {

// The PNG or JPEG at `path`, upright, its longer side at most maxSize (larger
// images are scaled down with an area filter; 0 or less keeps the full size).
std::shared_ptr<Texture> loadImageFile(const std::filesystem::path& path, int maxSize,
                                       TextureOptions options = {});

// A packaged texture by its path inside `assetsRoot`, extension left out
// ("4_ImageEdit/Mascaras/3" finds ".png", then ".jpg"). The name must stay
// inside the folder (no absolute path, no ".."). Full size.
std::shared_ptr<Texture> loadTextureResource(const std::filesystem::path& assetsRoot,
                                             std::string_view resourcePath,
                                             TextureOptions options = {});

}  // namespace bc
