/*
 * Gathers the text's settings into a TextStyle and hands it to the painter with the screen quad
 * and the rectangle's own size.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bc {

Text::Text() {
    color = Color(0.196f, 0.196f, 0.196f, 1.0f);
}

TextStyle Text::style() const {
    TextStyle s;
    s.font = font;
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.color = drawnColor();
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    return s;
}

void Text::draw(Painter& painter, const Canvas& canvas) {
    RectTransform* r = rectTransform();
    // Empty text leaves before any corners are computed.
    if (!r || text.empty()) return;
    ScreenQuad quad;
    if (!screenQuad(canvas, quad)) return;
    painter.drawText(text, style(), quad, r->rect().size());
}

}  // namespace bc
