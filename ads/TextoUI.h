#pragma once
// A UI text element as the ad components use it: a text that can be read and
// set. It stands in for the engine's UI text, which draws it; the ad
// components only ever read and set the text.

#include <string>

#include "platform/engine/Component.h"

namespace bc {

class TextoUI : public Component {
  public:
    std::string text;
};

}  // namespace bc
