#pragma once
// The pieces of the main road that `bailacaras render` hands over to code it
// does not own: how a photo gets into the photo screen, how it is framed, and
// how a face reaches the dancers. Each is empty until the folder that owns the
// piece fills it in here (face/ for the photo and its framing, stage/ for the
// face material); an empty one is skipped with a log line, so the command runs
// today and takes the real route the day it exists.

#include <functional>
#include <string>

namespace bc {

class Engine;

// How the user framed the photo under the face frame.
struct PhotoFraming {
    bool autoFit = true;  // automatic framing; else the three values below
    float zoom = 1.0f;
    float offsetX = 0, offsetY = 0;  // in photo-view units
    float rotationDegrees = 0;
};

struct RenderRoad {
    // On the photo screen: load the photo at `path` into the photo view (the
    // gallery route's file handler). False when it could not.
    std::function<bool(Engine&, const std::string& path)> handPhoto;
    // On the photo screen, after the photo: frame it. False when it could not.
    std::function<bool(Engine&, const PhotoFraming&)> frame;
    // With no photo route: put the photo at `path` straight into the face
    // material, as the capture would. False when it could not.
    std::function<bool(Engine&, const std::string& path)> setFaceDirectly;
};

// The road as this build knows it (RenderRoad.cpp).
RenderRoad renderRoad();

}  // namespace bc
