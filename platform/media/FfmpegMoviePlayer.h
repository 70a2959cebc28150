#pragma once
// The movie player on FFmpeg: decodes the video's pictures as playback time
// moves on. Headless, that is all it does (and counts them); a window host draws
// picture() over the app. Sound is not played.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/MoviePlayer.h"

namespace bc {

class FfmpegMoviePlayer final : public MoviePlayer {
  public:
    FfmpegMoviePlayer();
    ~FfmpegMoviePlayer() override;

    bool play(const std::string& path) override;
    void advance(double seconds) override;
    void close() override;
    bool isOpen() const override;

    // Pictures shown since play(), the first one included.
    std::int64_t framesShown() const;
    // Seconds played since play().
    double position() const;
    // True once the last picture is up.
    bool atEnd() const;

    // The picture on screen as RGBA8 rows, top-down; valid until the next call
    // on the player.
    struct Picture {
        const std::uint8_t* rgba = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    std::optional<Picture> picture();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace bc
