#pragma once
// Plays a video full screen over the app until the user closes it (the host
// turns a tap, a click or Escape into close()). The host calls advance() once a
// frame with the frame's time step.

#include <string>

namespace bc {

class MoviePlayer {
  public:
    virtual ~MoviePlayer() = default;
    // Starts playing `path`, replacing whatever played. A file that cannot be
    // played logs an error and leaves the player closed (returns false).
    virtual bool play(const std::string& path) = 0;
    // Moves playback on by `seconds`. At the end the last picture stays up.
    virtual void advance(double seconds) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace bc
