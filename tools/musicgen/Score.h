#pragma once
// A song as data: parts of notes and controller moves placed in beats, and the
// tempo that turns beats into seconds. Everything the renderer plays is here.

#include <deque>
#include <string>
#include <vector>

namespace bc::music {

inline constexpr int kDrumChannel = 9;
inline constexpr int kDrumBank = 128;

struct Note {
    double beat = 0;    // start, in beats from the song's beginning
    double length = 1;  // in beats
    int pitch = 60;     // MIDI key (drum sound on the drum channel)
    int velocity = 90;  // 1..127
};

struct Control {
    enum class Kind { Controller, PitchBend };
    double beat = 0;
    Kind kind = Kind::Controller;
    int number = 0;  // controller number; unused for pitch bend
    int value = 0;   // 0..127, or 0..16383 for pitch bend (8192 = centre)
};

struct Part {
    std::string name;
    int channel = 0;   // 0..15; kDrumChannel plays the drum kit
    int bank = 0;      // kDrumBank on the drum channel
    int program = 0;   // General MIDI program, 0-based
    int volume = 100;  // channel volume (CC 7)
    int pan = 64;      // CC 10
    int reverb = 40;   // reverb send (CC 91)
    int chorus = 0;    // chorus send (CC 93)
    std::vector<Note> notes;
    std::vector<Control> controls;

    bool isDrums() const { return channel == kDrumChannel; }
    bool usesDrum(int key) const;
};

// From `beat` on the song plays at bpm * factor (a ritardando is a factor below 1).
struct TempoChange {
    double beat = 0;
    double factor = 1;
};

struct Song {
    std::string name;   // file stem of the rendered track: "menu", "baile1" ...
    std::string title;  // what it is: "1-Piano" ...
    double bpm = 120;
    int beatsPerBar = 4;
    double swing = 0.5;  // where the off-beat eighth falls within a beat; 0.5 is straight
    std::vector<TempoChange> tempo;  // sorted by beat
    std::deque<Part> parts;          // a deque: adding a part keeps references to the others valid

    // A dance track: the music ends at `endBeat` and then rings out for tailSeconds.
    // A looping track: it repeats every `endBeat` beats and has no tail.
    double endBeat = 0;
    bool loops = false;
    double tailSeconds = 3.0;
    // The least length a dance track must play before the dance's recording stops.
    double coverSeconds = 0;

    // Seconds from the beginning to `beat`, through swing and the tempo map.
    double seconds(double beat) const;
    // The whole length of the rendered track.
    double durationSeconds() const;
    // The rendered track's last moment that any note sounds (before the tail).
    double lastNoteOffBeat() const;
    // Sets bpm so that `beat` falls exactly at `atSeconds` (keeps swing and factors).
    void fitTempo(double beat, double atSeconds);

    Part& part(const std::string& partName);
    const Part* findPart(const std::string& partName) const;
    bool usesProgram(int program) const;
    bool usesDrum(int key) const;
};

}  // namespace bc::music
