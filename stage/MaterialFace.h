#pragma once
// A preview of the user's face, once it is ready: the face material on the
// renderer of `material1`, and its texture as a sprite in the UI image
// `imagenCaraCargada_1`. Acts once, when it starts.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace bc {

class MaterialFace : public Component {
  public:
    std::weak_ptr<Image> imagenCaraCargada_1;
    std::weak_ptr<GameObject> material1;

    void start() override;
};

}  // namespace bc
