#pragma once
// The face folder's part of the photo scene: the photo view with its framing
// (gestures and the automatic framing), the face frame with its two sets of
// guide lines, the camera and gallery buttons, the capture button, the reset
// of the framing, the "Loading" text, and the next-step button, shown once the
// face is ready. The scene binds the next step and the loading text.

#include <functional>

namespace bc {

class Engine;
class GameObject;
class Text;
class Button;

struct OpcionesFotoCara {
    // Tells the user there is no camera (a toast of the scene's).
    std::function<void()> avisoSinCamara;
};

struct PiezasFotoCara {
    Text& cargando;     // the "Loading" text
    Button& siguiente;  // the next step, hidden until the face is ready
};

PiezasFotoCara construirFotoCara(Engine& engine, GameObject& canvas, OpcionesFotoCara opciones = {});

}  // namespace bc
