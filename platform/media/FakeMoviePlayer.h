#pragma once
// Remembers what it was asked to play; open until close().

#include <string>
#include <vector>

#include "platform/media/MoviePlayer.h"

namespace bc {

class FakeMoviePlayer final : public MoviePlayer {
  public:
    std::vector<std::string> played;  // every play(), oldest first
    double secondsPlayed = 0;         // advanced since the last play()
    bool playResult = true;

    bool play(const std::string& path) override {
        played.push_back(path);
        secondsPlayed = 0;
        open_ = playResult;
        return open_;
    }
    void advance(double seconds) override {
        if (open_) secondsPlayed += seconds;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

  private:
    bool open_ = false;
};

}  // namespace bc
