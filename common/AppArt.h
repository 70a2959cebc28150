#pragma once
// The menus' pictures (assets/ui/<name>.png, drawn by tools/artgen), each
// decoded once per run and shared by every scene that shows it.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/Sprite.h"

namespace bc {

class Engine;

// The picture as a whole-texture sprite, or null (logged once) when it is
// missing or cannot be decoded; an image without a sprite draws its colour.
std::shared_ptr<Sprite> spriteApp(Engine& engine, std::string_view nombre);

// Starts decoding these pictures on other threads, for a scene built soon:
// spriteApp then takes each as it comes, waiting for one not yet done.
void precargarArteApp(Engine& engine, std::initializer_list<std::string_view> nombres);

// A picture a component may or may not show: made the first time it is asked
// for, then kept. Of a scene's choices (language, season) only the one shown
// is decoded. Holds a ready sprite too, or none.
class SpriteAlPedir {
  public:
    SpriteAlPedir() = default;
    SpriteAlPedir(std::shared_ptr<Sprite> listo) : listo_(std::move(listo)) {}  // NOLINT: implicit
    explicit SpriteAlPedir(std::function<std::shared_ptr<Sprite>()> hacer)
        : hacer_(std::move(hacer)) {}

    std::shared_ptr<Sprite> operator()() {
        if (hacer_) listo_ = std::exchange(hacer_, nullptr)();
        return listo_;
    }

  private:
    std::function<std::shared_ptr<Sprite>()> hacer_;
    std::shared_ptr<Sprite> listo_;
};

// spriteApp(engine, nombre), when first asked for. The engine must outlive it.
SpriteAlPedir spriteAppAlPedir(Engine& engine, std::string nombre);

}  // namespace bc
