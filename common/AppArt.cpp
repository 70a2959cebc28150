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
    // The menus only draw these pictures, never read them: the upload (with its
    // mip levels) is all they keep, not the decoded copy as well.
    TextureOptions opciones;
    opciones.readable = false;
    if (auto textura = loadTextureResource(carpeta, "ui/" + std::string(nombre), opciones)) {
        textura->name = std::string(nombre);
        const SpriteRect todo{0, 0, static_cast<float>(textura->width()),
                              static_cast<float>(textura->height())};
        sprite = Sprite::create(std::move(textura), todo, {0.5f, 0.5f}, 100.0f);
    }
    cache.emplace(clave, sprite);
    return sprite;
}

SpriteAlPedir spriteAppAlPedir(Engine& engine, std::string nombre) {
    return SpriteAlPedir(
        [&engine, nombre = std::move(nombre)] { return spriteApp(engine, nombre); });
}

}  // namespace bc
