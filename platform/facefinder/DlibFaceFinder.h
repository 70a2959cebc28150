#pragma once
// The face finder on dlib's HOG frontal face detector, whose weights are built
// into its header (no model file). How far a face is turned is estimated by
// running the detector's upright filter again over a sweep of turns of the
// face's neighbourhood and taking the turn it is surest of.

#include <memory>
#include <mutex>

#include "platform/facefinder/FaceFinder.h"

namespace bc {

struct DlibFaceFinderOptions {
    // Pictures are scaled so that their longer side is at most this many pixels
    // before detecting (the detector's cost grows with the area), and doubled
    // when it is shorter than minLongSide (it misses faces under 80 pixels).
    int maxLongSide = 800;
    int minLongSide = 400;
    // Detections the detector is less sure of are not taken for faces.
    double minScore = 0.3;
    // The turns tried for the roll estimate, each way, and the step between them.
    float maxRollDegrees = 35;
    float rollStepDegrees = 2.5f;
    // The smoothed score a face must reach at its best turn to be kept.
    double minUprightScore = 0.2;
};

class DlibFaceFinder final : public FaceFinder {
  public:
    explicit DlibFaceFinder(DlibFaceFinderOptions options = {});
    ~DlibFaceFinder() override;

    std::vector<FoundFace> find(const FacePicture& picture) override;
    // Builds the detector's model (about 150 ms on one core).
    void prepare() override;

  private:
    struct Detector;
    DlibFaceFinderOptions options_;
    // dlib's detectors keep a search's features in themselves: one search at a time.
    std::mutex mutex_;
    std::unique_ptr<Detector> detector_;  // built at the first find()
};

}  // namespace bc
