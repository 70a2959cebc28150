#pragma once
// The pieces of the main road that `bailacaras render` hands over to code it
// does not own: how a photo gets into the photo scene, how it is framed, and
// how a face reaches the dancers. Each is empty until the folder that owns the
// piece fills it in (face/ for the photo and framing, stage/ for the face
// material); an empty one is skipped with a log line, so the command runs
// today and takes the real route the day it exists.

#include <functional>
#include <optional>
#include <string>

namespace bc {

class Engine;

// How the user framed the photo under the face frame.
struct Encuadre {
    bool autoFit = true;  // automatic framing; else the three values below
    float zoom = 1.0f;
    float offsetX = 0, offsetY = 0;  // in photo-view units
    float rotacion = 0;              // degrees
};

struct RenderRoad {
    // In the photo scene: load the photo at `path` into the photo view (the
    // gallery route's file handler). False when it could not.
    std::function<bool(Engine&, const std::string& path)> entregarFoto;
    // In the photo scene, after the photo: apply the framing. False when it could not.
    std::function<bool(Engine&, const Encuadre&)> encuadrar;
    // With no photo route: put the photo at `path` straight into the face
    // material, as the capture would. False when it could not.
    std::function<bool(Engine&, const std::string& path)> ponerCaraDirecta;
};

// The road as this build knows it (see RenderRoad.cpp).
RenderRoad caminoDeRender();

}  // namespace bc
