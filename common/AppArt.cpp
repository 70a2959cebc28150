#include "common/AppArt.h"

#include <map>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/image/ImageLoader.h"

namespace bc {

std::shared_ptr<Sprite> spriteApp(Engine& engine, std::string_view nombre) {
    // Pictures are immutable once decoded, so one copy serves every scene.
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
    const std::string carpeta = engine.services().get<FileSystem>().assetsPath();
    const std::string clave = carpeta + "/ui/" + std::string(nombre);
    if (auto it = cache.find(clave); it != cache.end()) return it->second;

    std::shared_ptr<Sprite> sprite;
    if (auto textura = loadTextureResource(carpeta, "ui/" + std::string(nombre))) {
        textura->name = std::string(nombre);
        const SpriteRect todo{0, 0, static_cast<float>(textura->width()),
                              static_cast<float>(textura->height())};
        sprite = Sprite::create(std::move(textura), todo, {0.5f, 0.5f}, 100.0f);
    }
    cache.emplace(clave, sprite);
    return sprite;
}

}  // namespace bc
