/*
 * Each late update rescales the object's own rectangle from its sprite's and parent's current
 * sizes.
 */
#include "common/AjusteFondo.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace bc {

void AjusteFondo::lateUpdate() {
    RectTransform* rect = getComponent<RectTransform>();
    const Image* image = getComponent<Image>();
    RectTransform* parent = rect ? rect->parentRectTransform() : nullptr;
    if (!parent || !image || !image->sprite) return;
    const SpriteRect picture = image->sprite->rect();
    const Rect area = parent->rect();
    // Written as negations so that NaN sizes are rejected along with zero and negative ones.
    if (!(picture.width > 0) || !(picture.height > 0) || !(area.width > 0) || !(area.height > 0))
        return;
    // A 1080 x 1920 picture in a 1080 x 2400 parent takes max(1, 1.25), giving 1350 x 2400.
    const float scale = std::max(area.width / picture.width, area.height / picture.height);
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setSizeDelta({picture.width * scale, picture.height * scale});
}

}  // namespace bc
