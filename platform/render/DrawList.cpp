/*
 * Keeps a frame's drawing calls as values, to be compared or replayed later. The recording methods
 * append to commands_, so the vector's order is the paint order. play() walks it, sending viewport
 * commands to the Viewports and drawing commands to the Painter, while operator== pairs up two
 * recordings position by position through same(). A new command type or field has to be handled in
 * its recorder, in same() and, where it affects painting, in play().
 */
#include "platform/render/DrawList.h"

namespace bc {

namespace {

bool same(const SpriteRect& a, const SpriteRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool same(const ScreenQuad& a, const ScreenQuad& b) {
    return a.bottomLeft == b.bottomLeft && a.topLeft == b.topLeft && a.topRight == b.topRight &&
           a.bottomRight == b.bottomRight;
}
bool same(const QuadStyle& a, const QuadStyle& b) {
    // Colours go through Color's operator==, which accepts channels less than 1e-5 apart, so 0.5
    // and 0.500001 match.
    return a.color == b.color && a.opaque == b.opaque && a.cornerRadius == b.cornerRadius &&
           a.localSize == b.localSize;
}
bool same(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.color == b.color && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.truncate == b.truncate && a.lineSpacing == b.lineSpacing;
}

}  // namespace

bool same(const DrawList::Command& a, const DrawList::Command& b) {
    // Must come first: once both hold the same alternative, the std::get calls below cannot throw.
    if (a.index() != b.index()) return false;
    if (auto* x = std::get_if<DrawList::Begin>(&a)) {
        auto& y = std::get<DrawList::Begin>(b);
        return x->pixels == y.pixels && x->clear == y.clear && x->color == y.color;
    }
    if (auto* x = std::get_if<DrawList::Picture>(&a)) {
        auto& y = std::get<DrawList::Picture>(b);
        // Textures are compared by address and by the values copied at recording time, so no
        // texture is dereferenced here.
        return x->texture == y.texture && x->version == y.version && x->levels == y.levels &&
               x->filter == y.filter && x->wrap == y.wrap && same(x->source, y.source) &&
               same(x->quad, y.quad) && same(x->style, y.style);
    }
    if (auto* x = std::get_if<DrawList::Fill>(&a)) {
        auto& y = std::get<DrawList::Fill>(b);
        return same(x->quad, y.quad) && same(x->style, y.style);
    }
    if (auto* x = std::get_if<DrawList::Words>(&a)) {
        auto& y = std::get<DrawList::Words>(b);
        return x->text == y.text && same(x->style, y.style) && same(x->quad, y.quad) &&
               x->localSize == y.localSize;
    }
    return true;  // End, CamerasDrawn: nothing more to tell apart
}

void DrawList::begin(const Rect& pixels, bool clear, const Color& color) {
    commands_.emplace_back(Begin{pixels, clear, color});
}

void DrawList::end() {
    commands_.emplace_back(End{});
}

void DrawList::camerasDrawn() {
    commands_.emplace_back(CamerasDrawn{});
}

void DrawList::drawTexture(const Texture& texture, const SpriteRect& source, const ScreenQuad& quad,
                           const QuadStyle& style) {
    // Version, level count and sampling modes are copied now, so a list recorded after the texture
    // changes differs from this one. The pointer does not keep the texture alive.
    commands_.emplace_back(Picture{&texture, texture.version(), texture.uploadedLevelCount(),
                                   texture.filterMode, texture.wrapMode, source, quad, style});
}

void DrawList::fillQuad(const ScreenQuad& quad, const QuadStyle& style) {
    commands_.emplace_back(Fill{quad, style});
}

void DrawList::drawText(std::string_view text, const TextStyle& style, const ScreenQuad& quad,
                        Vector2 localSize) {
    // The text is copied into a string because the caller's view may not outlive this call, and
    // play() runs later.
    commands_.emplace_back(Words{std::string(text), style, quad, localSize});
}

void DrawList::play(Painter& painter, Viewports& viewports) const {
    // A command type without a branch in this chain would be skipped silently.
    for (const Command& c : commands_) {
        if (auto* b = std::get_if<Begin>(&c)) {
            viewports.begin(b->pixels, b->clear, b->color);
        } else if (std::holds_alternative<End>(c)) {
            viewports.end();
        } else if (std::holds_alternative<CamerasDrawn>(c)) {
            viewports.camerasDrawn();
        } else if (auto* p = std::get_if<Picture>(&c)) {
            // The painter gets the texture as it is at replay; the recorded version, levels and
            // modes serve only comparison.
            painter.drawTexture(*p->texture, p->source, p->quad, p->style);
        } else if (auto* f = std::get_if<Fill>(&c)) {
            painter.fillQuad(f->quad, f->style);
        } else if (auto* w = std::get_if<Words>(&c)) {
            painter.drawText(w->text, w->style, w->quad, w->localSize);
        }
    }
}

bool DrawList::operator==(const DrawList& other) const {
    // Equal sizes keep the index into the other list in bounds below; two empty lists are equal.
    if (commands_.size() != other.commands_.size()) return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (!same(commands_[i], other.commands_[i])) return false;
    }
    return true;
}

}  // namespace bc
