#pragma once
// Finds faces in a photo: the platform service behind the automatic framing.
// A backend may be slow (tens of milliseconds): callers run it off the main
// thread, so find() must touch no engine object, and may be called from
// several threads at once (a newer photo's search starts while an older one
// runs on); a backend that cannot search twice at once makes them take turns.

#include <cstdint>
#include <vector>

namespace bc {

// An upright picture (EXIF orientation already applied), rows from the TOP,
// four bytes a pixel: r, g, b, a.
struct FacePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// One face, in the picture's pixels, origin at the top-left corner.
struct FoundFace {
    float x = 0, y = 0;           // the box's top-left corner
    float width = 0, height = 0;  // the box (square for most detectors)
    // How far the face is turned in the picture, in degrees, counter-clockwise
    // as seen on screen; 0 when upright or when the backend cannot tell.
    float rollDegrees = 0;
    double score = 0;  // the detector's confidence; larger is surer
};

class FaceFinder {
  public:
    virtual ~FaceFinder() = default;
    // Every face found, the largest box first; empty when there is none or the
    // picture is unusable (the backend logs why).
    virtual std::vector<FoundFace> find(const FacePicture& picture) = 0;
    // Builds ahead what the first find() would build (a model, tables), so that
    // the first photo is searched as fast as the next ones. Slow like find().
    virtual void prepare() {}
};

}  // namespace bc
