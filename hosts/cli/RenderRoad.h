#pragma once
// The main road as `bailacaras render` walks it on the headless host, the way
// a user would: the start button; on the photo screen the gallery button (the
// fake gallery answering with the photo), the framing, the capture button and
// Next; on the dance choice a frame's and a dance's buttons. Each step fails
// with a RoadFailure naming what did not come, so a scene that lacks a piece
// gives a clear error rather than a silent video.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/facefinder/FaceFinder.h"

namespace bc {

class HeadlessHost;

// How the user framed the photo under the face frame.
struct PhotoFraming {
    bool autoFit = true;  // the photo screen's automatic framing; else the three values below
    float zoom = 1.0f;
    float offsetX = 0, offsetY = 0;  // canvas units (the face frame is 640 across), y up
    float rotationDegrees = 0;       // counter-clockwise
};

struct RoadFailure {
    std::string message;
};

// Writes `bytes` to `path`; false when it could not, wholly.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The photo screen's face finder, watched: the road waits for its answer in
// real time without running frames meanwhile, so the frames, and the video,
// are the same however fast the machine finds the face.
class WatchedFaceFinder final : public FaceFinder {
  public:
    explicit WatchedFaceFinder(std::unique_ptr<FaceFinder> inner) : inner_(std::move(inner)) {}
    ~WatchedFaceFinder() override;
    // Readies the finder (prepare()) on a thread of its own while start-up
    // runs, which the road would otherwise wait for on the photo screen.
    void warmUp();
    void prepare() override;
    std::vector<FoundFace> find(const FacePicture& picture) override;
    int answered() const { return answered_.load(); }
    // Frees the finder (a detector keeps megabytes of buffers) once nothing
    // will ask again; a later find() finds no face.
    void release();

  private:
    std::unique_ptr<FaceFinder> inner_;
    std::mutex using_;  // one picture at a time, the warm-up's included
    std::thread warming_;
    std::atomic<int> answered_{0};
};

class RenderRoad {
  public:
    RenderRoad(HeadlessHost& host, const WatchedFaceFinder& finder) : host_(host), finder_(finder) {}

    // From start-up to the photo screen.
    void startUp();
    // The gallery button, answered with `photoPath` (a PNG file); the photo
    // then framed. Returns how it was framed, in words.
    std::string photo(const std::string& photoPath, const PhotoFraming& framing);
    // The capture button; the face texture written to `saveFace` as a PNG
    // when not empty; then Next, to the dance choice.
    void capture(const std::string& saveFace);
    // The frame's thumbnail and the dance's button, to the dance scene.
    void danceChoice(int frame, int dance);

    [[noreturn]] void fail(const std::string& what) const;

  private:
    void tap(const std::string& button, double seconds);
    bool reach(std::string_view scene, double seconds);
    std::string scene() const;

    HeadlessHost& host_;
    const WatchedFaceFinder& finder_;
};

}  // namespace bc
