#pragma once
// Plays a Song through FluidSynth with a General MIDI soundfont, offline and
// deterministic: every event lands on its own sample, one synth per song.

#include <optional>
#include <string>

#include "tools/musicgen/Audio.h"
#include "tools/musicgen/Score.h"

namespace bc::music {

struct RenderOptions {
    std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    int sampleRate = 48000;
    double gain = 0.4;
    double reverbRoom = 0.62;
    double reverbDamp = 0.35;
    double reverbWidth = 0.9;
    double reverbLevel = 0.6;
    double chorusLevel = 1.2;
};

class SynthRenderer {
  public:
    explicit SynthRenderer(RenderOptions options = {});

    // The whole track: a dance track with its tail; a looping track as one cycle
    // that joins its own beginning (rendered in steady state, between two others).
    // An empty result with `error` set when the soundfont or a program is missing.
    std::optional<Audio> render(const Song& song, std::string* error = nullptr) const;

    // The soundfont's name for a program ("Celesta"), or an empty text.
    std::string presetName(int bank, int program) const;

  private:
    RenderOptions options_;
};

}  // namespace bc::music
