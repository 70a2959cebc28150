/*
 * Plays a Song through FluidSynth into stereo float samples. Each call opens its own synthesizer
 * and soundfont, sets up the channels from the parts, turns notes and controls into one list of
 * events stamped with sample frames, and sorts it. Audio is rendered up to each event's frame
 * before the event is applied, so changes land where the score puts them. Loops keep the middle of
 * three passes; other tracks keep everything and get a fade at the end. Failures return an empty
 * optional, with a message if the caller passed a string for it.
 */
#include "tools/musicgen/SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace bc::music {

namespace {

void fluidLog(int level, const char* message, void*) {
    // FluidSynth numbers its levels from the most severe up, so this keeps panics, errors and
    // warnings.
    if (level <= FLUID_WARN) bc::logWarning(std::string("fluidsynth: ") + message);
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
using SettingsPtr = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using SynthPtr = std::unique_ptr<fluid_synth_t, SynthDeleter>;

// Members are destroyed in reverse order, so the synthesizer goes before the settings it was built
// from, as FluidSynth requires. Keep `settings` declared first.
struct Synth {
    SettingsPtr settings;
    SynthPtr synth;
    int fontId = -1;
};

std::optional<Synth> openSynth(const RenderOptions& o, std::string* error) {
    // Log functions belong to the library as a whole, not to one synthesizer. Informational and
    // debug messages are given none.
    fluid_set_log_function(FLUID_PANIC, fluidLog, nullptr);
    fluid_set_log_function(FLUID_ERR, fluidLog, nullptr);
    fluid_set_log_function(FLUID_WARN, fluidLog, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    Synth s;
    s.settings.reset(new_fluid_settings());
    fluid_settings_t* st = s.settings.get();
    // Set before the synthesizer is created from these settings. The sample rate has to be the one
    // `render` uses to turn beats into frames.
    fluid_settings_setnum(st, "synth.sample-rate", o.sampleRate);
    fluid_settings_setnum(st, "synth.gain", o.gain);
    // A high voice limit keeps long releases from being cut off when many notes overlap.
    fluid_settings_setint(st, "synth.polyphony", 512);
    fluid_settings_setint(st, "synth.cpu-cores", 1);
    fluid_settings_setint(st, "synth.reverb.active", 1);
    fluid_settings_setnum(st, "synth.reverb.room-size", o.reverbRoom);
    fluid_settings_setnum(st, "synth.reverb.damp", o.reverbDamp);
    fluid_settings_setnum(st, "synth.reverb.width", o.reverbWidth);
    fluid_settings_setnum(st, "synth.reverb.level", o.reverbLevel);
    fluid_settings_setint(st, "synth.chorus.active", 1);
    fluid_settings_setnum(st, "synth.chorus.level", o.chorusLevel);
    s.synth.reset(new_fluid_synth(st));
    if (!s.synth) {
        if (error) *error = "cannot create the synthesizer";
        return std::nullopt;
    }
    s.fontId = fluid_synth_sfload(s.synth.get(), o.soundFont.c_str(), 1);
    if (s.fontId == FLUID_FAILED) {
        if (error) *error = "cannot load soundfont " + o.soundFont;
        return std::nullopt;
    }
    return s;
}

struct Event {
    long long frame;
    int order;  // controls, then note offs, then note ons at the same frame
    int channel;
    int kind;  // 0 controller, 1 pitch bend, 2 note off, 3 note on
    int a;
    int b;
    int id;  // the note an off belongs to
};

// `offset` is the frame where this pass of the song starts. `nextId` carries on from pass to pass,
// so a note gets a different id in each repeat.
void collect(const Song& song, long long offset, int& nextId, int sampleRate,
             std::vector<Event>& out) {
    auto frameOf = [&](double beat) {
        return offset + static_cast<long long>(std::llround(song.seconds(beat) * sampleRate));
    };
    for (const Part& part : song.parts) {
        for (const Control& c : part.controls) {
            const bool bendMove = c.kind == Control::Kind::PitchBend;
            out.push_back(
                {frameOf(c.beat), 0, part.channel, bendMove ? 1 : 0, c.number, c.value, 0});
        }
        for (const Note& n : part.notes) {
            const int id = nextId++;
            const long long on = frameOf(n.beat);
            // Keeps the off at least one frame after its on. At the same frame the off would sort
            // first, find nothing to end, and leave the note sounding.
            const long long off = std::max(on + 1, frameOf(n.beat + n.length));
            out.push_back({on, 2, part.channel, 3, n.pitch, n.velocity, id});
            out.push_back({off, 1, part.channel, 2, n.pitch, 0, id});
        }
    }
}

}  // namespace

SynthRenderer::SynthRenderer(RenderOptions options) : options_(std::move(options)) {}

// Loads the whole soundfont for one question. An empty answer means either that opening failed or
// that the font has no such preset.
std::string SynthRenderer::presetName(int bank, int program) const {
    std::optional<Synth> s = openSynth(options_, nullptr);
    if (!s) return {};
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(s->synth.get(), s->fontId);
    fluid_preset_t* preset = font ? fluid_sfont_get_preset(font, bank, program) : nullptr;
    // The name is copied into the returned string before `s` is destroyed and takes the font with
    // it.
    return preset ? fluid_preset_get_name(preset) : "";
}

std::optional<Audio> SynthRenderer::render(const Song& song, std::string* error) const {
    std::optional<Synth> s = openSynth(options_, error);
    if (!s) return std::nullopt;
    fluid_synth_t* synth = s->synth.get();
    for (const Part& part : song.parts) {
        // A part sets up its whole channel, so two parts on one channel would both play with the
        // later one's program and mix.
        if (fluid_synth_program_select(synth, part.channel, s->fontId, part.bank, part.program) !=
            FLUID_OK) {
            if (error)
                *error = song.name + ": the soundfont has no program " +
                         std::to_string(part.program) + " in bank " + std::to_string(part.bank);
            return std::nullopt;
        }
        fluid_synth_cc(synth, part.channel, 7, part.volume);
        fluid_synth_cc(synth, part.channel, 10, part.pan);
        fluid_synth_cc(synth, part.channel, 91, part.reverb);
        fluid_synth_cc(synth, part.channel, 93, part.chorus);
        // Controller 11 is expression; it starts at full, so the part's volume holds until a
        // control lowers it.
        fluid_synth_cc(synth, part.channel, 11, 127);
    }

    const int rate = options_.sampleRate;
    // Rounded once to whole frames, so that passes start at exact multiples: 10.5 s at 48000 is
    // 504000 frames.
    const long long cycle = static_cast<long long>(std::llround(song.durationSeconds() * rate));
    // A loop is played three times over and its middle kept, so its start already
    // carries the reverb and release of its own end.
    const int passes = song.loops ? 3 : 1;
    std::vector<Event> events;
    int nextId = 0;
    for (int p = 0; p < passes; ++p) collect(song, p * cycle, nextId, rate, events);
    // At one frame, controls come first so that a new note starts with its bend already set. Equal
    // events keep the order in which they were collected.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return x.frame != y.frame ? x.frame < y.frame : x.order < y.order;
    });

    const long long total = cycle * passes;
    std::vector<float> left(static_cast<std::size_t>(total)), right(left.size());
    std::map<std::pair<int, int>, int> sounding;  // (channel, key) -> note id
    long long done = 0;
    // Renders from `done` up to `frame` in blocks of at most 4096: from 0 to 10000 it writes 4096,
    // 4096 and 1808. A frame already reached does nothing, and one past the end is cut to `total`,
    // so the buffers can't overrun.
    auto renderTo = [&](long long frame) {
        frame = std::min(frame, total);
        while (done < frame) {
            const int n = static_cast<int>(std::min<long long>(frame - done, 4096));
            fluid_synth_write_float(synth, n, left.data() + done, 0, 1, right.data() + done, 0, 1);
            done += n;
        }
    };
    for (const Event& e : events) {
        renderTo(e.frame);
        switch (e.kind) {
            case 0:
                fluid_synth_cc(synth, e.channel, e.a, e.b);
                break;
            case 1:
                fluid_synth_pitch_bend(synth, e.channel, e.b);
                break;
            case 2: {
                // Only the latest note on a key may end it: an overlapping repeat keeps sounding.
                auto it = sounding.find({e.channel, e.a});
                // Say note 5 holds a key over frames 0 to 1000 and note 6 takes it at 800. The map
                // then says 6, so the off at 1000 is ignored and the one for note 6 ends the
                // sound.
                if (it != sounding.end() && it->second == e.id) {
                    fluid_synth_noteoff(synth, e.channel, e.a);
                    sounding.erase(it);
                }
                break;
            }
            case 3: {
                auto key = std::make_pair(e.channel, e.a);
                // Releases the earlier note on this key first, so that a repeat is struck afresh.
                if (sounding.count(key)) fluid_synth_noteoff(synth, e.channel, e.a);
                fluid_synth_noteon(synth, e.channel, e.a, e.b);
                sounding[key] = e.id;
                break;
            }
        }
    }
    // Renders what follows the last event: the releases and the reverb.
    renderTo(total);

    Audio audio;
    audio.sampleRate = rate;
    if (song.loops) {
        // Frames from `cycle` up to 2 * `cycle` are the second pass, which begins while the end of
        // the first is still ringing.
        audio.left.assign(left.begin() + cycle, left.begin() + 2 * cycle);
        audio.right.assign(right.begin() + cycle, right.begin() + 2 * cycle);
    } else {
        audio.left = std::move(left);
        audio.right = std::move(right);
        // The tail has rung out by now; a short fade makes the very end exact silence.
        const std::size_t fade = std::min<std::size_t>(audio.frames(), rate / 3);
        // Counts back from the end, so the last frame is multiplied by 0 and the gain nears 1 at
        // the start of the fade.
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            audio.left[audio.frames() - 1 - i] *= g;
            audio.right[audio.frames() - 1 - i] *= g;
        }
    }
    return audio;
}

}  // namespace bc::music
