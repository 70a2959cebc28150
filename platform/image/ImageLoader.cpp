/*
 * Reads image files into memory and passes their bytes to the codec, which tells PNG from JPEG by
 * content, not by extension. loadTextureResource checks the resource path, finds the file under
 * the assets root and goes through loadImageFile, then replaces the name given there.
 */
#include "platform/image/ImageLoader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/image/ImageCodec.h"

namespace bc {
namespace {

// Far above any photo a phone takes; a file this large is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        const char* why = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        logError("Image file " + path.string() + ": " + why);
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed file_size returns the largest uintmax_t, so `ec` must choose the message or the log
    // would report a meaningless size.
    if (ec || size > kMaxFileBytes) {
        logError("Image file " + path.string() + ": " +
                 (ec ? ec.message() : std::to_string(size) + " bytes is too large"));
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logError("Image file " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    // The handle is a plain FILE*, so running out of memory is caught here, where it can still be
    // closed.
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        logError("Image file " + path.string() + ": out of memory");
        return false;
    }
    // An empty file skips the read and leaves `bytes` empty, which the codec reports as "no data".
    std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return true;
}

// An absolute right-hand path would replace assetsRoot when joined with `/`, hence the root check.
// Only whole ".." parts are refused: "a/../b" fails, "a..b" passes.
bool staysInside(std::string_view resourcePath) {
    std::filesystem::path relative(resourcePath);
    if (resourcePath.empty() || relative.has_root_path()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::shared_ptr<Texture> loadImageFile(const std::filesystem::path& path, int maxSize,
                                       TextureOptions options) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(path, bytes)) return nullptr;
    std::shared_ptr<Texture> texture = decodeImageScaled(bytes, maxSize, options, path.string());
    if (texture) texture->name = path.stem().string();
    return texture;
}

std::shared_ptr<Texture> loadTextureResource(const std::filesystem::path& assetsRoot,
                                             std::string_view resourcePath,
                                             TextureOptions options) {
    if (!staysInside(resourcePath)) {
        logError("Texture resource \"" + std::string(resourcePath) +
                 "\" is not a path inside the assets folder");
        return nullptr;
    }
    // The first file that exists decides: a ".png" that does not decode gives null, without trying
    // ".jpg".
    for (const char* extension : {".png", ".jpg"}) {
        // The extension is appended as text, so a dot in the name survives: "icon.v2" becomes
        // "icon.v2.png".
        std::filesystem::path file = assetsRoot / (std::string(resourcePath) + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::shared_ptr<Texture> texture = loadImageFile(file, 0, options);
        if (texture) texture->name = std::string(resourcePath);
        return texture;
    }
    logError("Texture resource \"" + std::string(resourcePath) + "\" not found in " +
             assetsRoot.string());
    return nullptr;
}

}  // namespace bc
