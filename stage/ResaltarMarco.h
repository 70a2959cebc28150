#pragma once
// The dance choice's ring behind the chosen frame's thumbnail: it stands
// behind the stored frame when the screen starts (the first, for a number
// outside the frames) and moves to each frame the user taps.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace bc {

class ResaltarMarco : public Component {
  public:
    std::weak_ptr<GameObject> anillo;
    std::vector<float> posiciones;  // the thumbnails' x, frame 1 first

    void start() override;
    // Puts the ring behind frame n's thumbnail.
    void elegir(int n);
};

}  // namespace bc
