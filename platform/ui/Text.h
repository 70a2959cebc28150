#pragma once
// A UI text: UTF-8 laid out in the rectangle with the app's font (Comfortaa,
// DejaVu Sans for what it lacks), wrapped at the rectangle's width, aligned,
// in a colour whose alpha fades it. Disabling the component hides it.

#include <string>

#include "platform/ui/Graphic.h"

namespace bc {

class Text : public Graphic {
  public:
    Text();

    std::string text;
    std::string font = "Comfortaa";
    float fontSize = 14.0f;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // long lines break at the rectangle's width
    bool truncate = true;  // nothing outside the rectangle
    float lineSpacing = 1.0f;

    TextStyle style() const;
    void draw(Painter& painter, const Canvas& canvas) override;
};

}  // namespace bc
