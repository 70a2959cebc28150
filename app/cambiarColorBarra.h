#pragma once
// Gives its object's UI image the bar green (0.616, 0.902, 0.165) when it starts.

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace bc {

class cambiarColorBarra : public Component {
  public:
    static constexpr Color kColorBarra{0.616f, 0.902f, 0.165f, 1.0f};

    void start() override;
};

}  // namespace bc
