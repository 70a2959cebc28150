#include "common/AppArt.h"

#include <exception>
#include <future>
#include <map>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/files/FileSystem.h"
#include "platform/image/ImageLoader.h"

namespace bc {

namespace {

// The menus only draw these pictures, never read them: the upload (with its
// mip levels) is all they keep, not the decoded copy as well. Any thread.
std::shared_ptr<Texture> decodificar(const std::string& carpeta, const std::string& nombre) {
    TextureOptions opciones;
    opciones.readable = false;
    try {
        auto textura = loadTextureResource(carpeta, "ui/" + nombre, opciones);
        if (textura) textura->name = nombre;
        return textura;
    } catch (const std::exception& e) {
        logError("Picture '" + nombre + "' could not be loaded: " + e.what());
        return nullptr;
    }
}

// Main thread only. Pictures are immutable once decoded, so one copy serves
// every scene; those being decoded ahead wait in `enCamino`.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
std::map<std::string, std::future<std::shared_ptr<Texture>>, std::less<>> enCamino;

std::string claveDe(const std::string& carpeta, std::string_view nombre) {
    return carpeta + "/ui/" + std::string(nombre);
}

}  // namespace

std::shared_ptr<Sprite> spriteApp(Engine& engine, std::string_view nombre) {
    const std::string carpeta = engine.services().get<FileSystem>().assetsPath();
    const std::string clave = claveDe(carpeta, nombre);
    if (auto it = cache.find(clave); it != cache.end()) return it->second;

    std::shared_ptr<Texture> textura;
    if (auto it = enCamino.find(clave); it != enCamino.end()) {
        textura = it->second.get();
        enCamino.erase(it);
    } else {
        textura = decodificar(carpeta, std::string(nombre));
    }
    std::shared_ptr<Sprite> sprite;
    if (textura) {
        const SpriteRect todo{0, 0, static_cast<float>(textura->width()),
                              static_cast<float>(textura->height())};
        sprite = Sprite::create(std::move(textura), todo, {0.5f, 0.5f}, 100.0f);
    }
    cache.emplace(clave, sprite);
    return sprite;
}

void precargarArteApp(Engine& engine, std::initializer_list<std::string_view> nombres) {
    const std::string carpeta = engine.services().get<FileSystem>().assetsPath();
    for (std::string_view nombre : nombres) {
        std::string clave = claveDe(carpeta, nombre);
        if (cache.count(clave) || enCamino.count(clave)) continue;
        try {
            enCamino.emplace(std::move(clave), std::async(std::launch::async, decodificar, carpeta,
                                                          std::string(nombre)));
        } catch (const std::system_error&) {
            // No thread to be had: the picture is decoded when first asked for.
        }
    }
}

SpriteAlPedir spriteAppAlPedir(Engine& engine, std::string nombre) {
    return SpriteAlPedir(
        [&engine, nombre = std::move(nombre)] { return spriteApp(engine, nombre); });
}

}  // namespace bc
