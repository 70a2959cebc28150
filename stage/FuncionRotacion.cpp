#include "stage/FuncionRotacion.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace bc {

void FuncionRotacion::lateUpdate() {
    // No main camera in the scene: nothing to face.
    if (Camera* camara = Camera::main()) {
        transform().lookAt(camara->transform().position(), Vector3(0, 1, 0));
    }
}

}  // namespace bc
