/*
 * Draws a sprite or a plain fill over the RectTransform's rectangle, narrowed first if the aspect
 * ratio is to be kept, and can size that rectangle to the sprite.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bc {

void Image::setNativeSize() {
    RectTransform* r = rectTransform();
    if (!r || !sprite) return;
    // A sprite 32 pixels wide at 50 pixels per unit gives k = 2 and a width of 64.
    float k = 100.0f / sprite->pixelsPerUnit();
    // With both anchors at one point the parent's size adds nothing, so sizeDelta is the whole
    // size.
    r->setAnchors(r->anchorMin(), r->anchorMin());
    r->setSizeDelta({sprite->rect().width * k, sprite->rect().height * k});
}

void Image::draw(Painter& painter, const Canvas& canvas) {
    RectTransform* r = rectTransform();
    if (!r) return;
    Rect rect = r->rect();
    if (preserveAspect && sprite && rect.width > 0 && rect.height > 0) {
        float aspect = sprite->rect().width / sprite->rect().height;
        Vector2 pivot = r->pivot();
        // A 200 x 100 rectangle with a square sprite becomes 100 wide; pivot.x 0.5 moves its left
        // edge by (200 - 100) * 0.5 = 50.
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * pivot.x;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * pivot.y;
            rect.height = h;
        }
    }
    Matrix4x4 m = transform().localToWorldMatrix();
    RectTransform::Corners c = {m.multiplyPoint3x4({rect.xMin(), rect.yMin(), 0}),
                                m.multiplyPoint3x4({rect.xMin(), rect.yMax(), 0}),
                                m.multiplyPoint3x4({rect.xMax(), rect.yMax(), 0}),
                                m.multiplyPoint3x4({rect.xMax(), rect.yMin(), 0})};
    ScreenQuad quad = canvas.toScreenQuad(c);
    QuadStyle style;
    style.color = drawnColor();
    style.cornerRadius = cornerRadius;
    style.localSize = rect.size();
    if (sprite && sprite->texture()) {
        painter.drawTexture(*sprite->texture(), sprite->rect(), quad, style);
    } else {
        painter.fillQuad(quad, style);
    }
}

}  // namespace bc
