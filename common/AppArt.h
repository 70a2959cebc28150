#pragma once
// The menus' pictures (assets/ui/<name>.png, drawn by tools/artgen), each
// decoded once per run and shared by every scene that shows it.

#include <memory>
#include <string_view>

#include "platform/render/Sprite.h"

namespace bc {

class Engine;

// The picture as a whole-texture sprite, or null (logged once) when it is
// missing or cannot be decoded; an image without a sprite draws its colour.
std::shared_ptr<Sprite> spriteApp(Engine& engine, std::string_view nombre);

}  // namespace bc
