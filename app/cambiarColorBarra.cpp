/*
 * Tints the object's image once at start; without an Image nothing happens.
 */
#include "app/cambiarColorBarra.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace bc {

void cambiarColorBarra::start() {
    if (Image* imagen = getComponent<Image>()) imagen->color = kColorBarra;
}

}  // namespace bc
