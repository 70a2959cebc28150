// musicgen: composes the app's nine tracks and writes them as Ogg Vorbis files.
//
//   musicgen [--out DIR] [--soundfont FILE] [--only NAME]
//
// Renders each song with FluidSynth at 48 kHz, brings it to one loudness, encodes
// it and prints what a listener would check: length, loudness, peak, brightness
// and the soundfont's names for the instruments. Output is the same on every run.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "tools/musicgen/Loudness.h"
#include "tools/musicgen/OggVorbisWriter.h"
#include "tools/musicgen/Songs.h"
#include "tools/musicgen/SynthRenderer.h"
#include "tools/musicgen/TrackAnalysis.h"

namespace {

using namespace bc::music;

// The default soundfont is read from RenderOptions so that the path is kept in one place. An empty
// `only` selects every song.
struct Options {
    std::filesystem::path out = "assets/music";
    std::string soundFont = RenderOptions{}.soundFont;
    std::string only;
};

// Returns the exit status as well, so main can print the help and leave in one statement.
int usage() {
    std::fprintf(stderr, "usage: musicgen [--out DIR] [--soundfont FILE] [--only NAME]\n");
    return 2;
}

// A stream serial from the track's name: stable across runs, distinct per track.
int serialFor(const std::string& name) {
    // An FNV-1a hash: unsigned arithmetic wraps by definition, and the final mask clears the top
    // bit so that the serial is never negative.
    unsigned hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash & 0x7fffffff);
}

// Lists the parts that have notes. Melodic parts show their program number and preset name; drum
// parts are pooled into one set of pitches, so a drum used by several parts appears once, in
// ascending order.
std::string instruments(const Song& song, const SynthRenderer& synth) {
    std::string text;
    std::set<int> drums;
    for (const Part& p : song.parts) {
        if (p.notes.empty()) continue;
        if (p.isDrums()) {
            for (const Note& n : p.notes) drums.insert(n.pitch);
            continue;
        }
        text += " " + p.name + "=" + std::to_string(p.program) + "(" +
                synth.presetName(p.bank, p.program) + ")";
    }
    if (!drums.empty()) {
        text += " drums:";
        for (int key : drums) text += " " + std::to_string(key);
    }
    return text;
}

// Plain average of the values whose level is at least -40 dB; the levels only select and do not
// scale. weightsDb must have at least as many entries as values, which holds when both lists come
// from the same audio and window length. Returns 0 if no window qualifies.
double mean(const std::vector<double>& values, const std::vector<double>& weightsDb) {
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (weightsDb[i] < -40) continue;  // the brightness of a near-silent window says nothing
        sum += values[i];
        weight += 1;
    }
    return weight > 0 ? sum / weight : 0.0;
}

// Renders, normalises, encodes, then measures and prints one song. Normalising comes before the
// writing and the measuring, so the figures are taken from the same audio that is encoded. A
// failed render or write is logged and returns false before any figures are printed.
bool makeTrack(const Song& song, const Options& options, const SynthRenderer& synth) {
    std::string error;
    std::optional<Audio> audio = synth.render(song, &error);
    if (!audio) {
        bc::logError("musicgen: " + error);
        return false;
    }
    const NormalisationResult level = normalise(*audio, {.loops = song.loops});
    VorbisSettings vorbis{.serial = serialFor(song.name)};
    vorbis.comments = {{"TITLE", song.title}, {"ARTIST", "bailacaras"}};
    // The loop tags count sample frames, not seconds: the loop starts at frame 0 and spans the
    // whole track, as a looping song is rendered as exactly one cycle.
    if (song.loops) {
        vorbis.comments.push_back({"LOOPSTART", "0"});
        vorbis.comments.push_back({"LOOPLENGTH", std::to_string(audio->frames())});
    }
    const std::filesystem::path file = options.out / (song.name + ".ogg");
    if (!writeOggVorbis(file.string(), *audio, vorbis, &error)) {
        bc::logError("musicgen: " + error);
        return false;
    }
    // Both calls must use the same window length, because mean pairs their entries by index.
    const std::vector<double> rms = rmsEnvelope(*audio, 0.5);
    const double centroid = mean(spectralCentroids(*audio, 0.5), rms);
    std::size_t quiet = 0;
    // Uses the same -40 dB limit as mean, so these are the windows left out of the centroid.
    for (double r : rms) quiet += r < -40 ? 1 : 0;
    // The peak is held at 1e-9 or more before the logarithm, so a silent track prints about -180
    // dBFS instead of minus infinity.
    std::printf(
        "%-7s %-22s %6.2f s (covers %5.1f s)  %5.1f LUFS (was %5.1f)  peak %5.2f dBFS  limited "
        "%4.2f%%  quiet windows %zu/%zu  centroid %5.0f Hz  above 2 kHz %4.1f%%  %6.1f kB\n",
        song.name.c_str(), song.title.c_str(), audio->seconds(), song.coverSeconds, level.lufsAfter,
        level.lufsBefore, 20 * std::log10(std::max(level.peakAfter, 1e-9f)),
        100 * level.limitedShare, quiet, rms.size(), centroid, 100 * energyAbove(*audio, 2000),
        static_cast<double>(std::filesystem::file_size(file)) / 1024);
    std::printf("        %s\n", instruments(song, synth).c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bc::Log::current().setSink(bc::Log::printToStderr);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Every option takes a value, so an argument in last place, such as a lone --only, is an
        // error whatever its name.
        if (i + 1 >= argc) return usage();
        if (arg == "--out")
            options.out = argv[++i];
        else if (arg == "--soundfont")
            options.soundFont = argv[++i];
        else if (arg == "--only")
            options.only = argv[++i];
        else
            return usage();
    }
    // A directory that already exists is not an error here, so repeated runs can share one output
    // folder.
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        bc::logError("musicgen: cannot create " + options.out.string() + ": " + ec.message());
        return 1;
    }
    const SynthRenderer synth({.soundFont = options.soundFont});
    bool ok = true, any = false;
    for (const Song& song : allSongs()) {
        if (!options.only.empty() && song.name != options.only) continue;
        any = true;
        // makeTrack stands before `&& ok` so that it still runs after an earlier failure; the
        // other way round, one failed song would skip all later ones.
        ok = makeTrack(song, options, synth) && ok;
    }
    // A name that matches nothing exits with 2, like a usage error, while a song that fails to
    // render or write gives 1.
    if (!any) {
        bc::logError("musicgen: no track named " + options.only);
        return 2;
    }
    return ok ? 0 : 1;
}
