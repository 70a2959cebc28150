// `bailacaras render` as a process: its arguments, its errors and exit codes,
// and whole dances checked from outside with ffprobe and ffmpeg: the streams,
// the sound, and the captured face and the chosen frame in the pictures.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means no exit code was obtained: the shell could not be started, or the command
// did not exit normally. It equals none of the codes 0, 1 and 2 the tests expect, so such a run
// fails their checks.
struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

// Makes one shell word of `s`. Inside single quotes the shell leaves spaces and $ alone, so only
// the quote itself needs care: it closes the string, adds an escaped quote and opens it again,
// turning it's into 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The redirection is joined to the end of the text, so in a chain of && it covers the last command
// alone. A list that needs it as a whole has to come in parentheses.
Outcome run(const std::string& command) {
    Outcome s;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return s;
    char buf[4096];
    // The pipe is read to its end before pclose waits for the process; a child with much to say
    // would otherwise block on a full pipe and never finish.
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.output.append(buf, n);
    // pclose gives a wait status, not the exit code, so the macros have to unpack it before it can
    // be compared with 1 or 2.
    const int status = ::pclose(p);
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// The command run in `folder` with `args`.
Outcome renderIn(const bc::test::TempDir& folder, const std::string& args) {
    // With the usual umask, whatever the test runner's.
    return run("umask 022 && cd " + quoted(folder.path().string()) + " && " + quoted(BC_CLI) +
               " render " + args);
}

TEST(RenderCommand, WithNoArgumentsRendersTheFirstDanceOfTheSamplePortrait) {
    bc::test::TempDir folder;
    Outcome s = renderIn(folder, "");
    ASSERT_EQ(s.status, 0) << s.output;
    EXPECT_TRUE(fs::exists(folder.file("baile-1.mp4"))) << s.output;
    EXPECT_NE(s.output.find("baile-1.mp4"), std::string::npos) << "it says where the video is";
    for (const char* step : {"start-up", "photo", "capture", "dance choice", "dance", "result"})
        EXPECT_NE(s.output.find(std::string("render: ") + step), std::string::npos) << step;
    EXPECT_NE(s.output.find("100%"), std::string::npos) << "progress lines off a terminal";
    // The user's video, readable as any new file of theirs, and no part file left.
    const fs::perms p = fs::status(folder.file("baile-1.mp4")).permissions();
    // renderIn's umask of 022 turns the usual 0666 of a new file into 0644, which has the group's
    // read bit. Under a runner's own 077 this check would fail for a reason outside the program.
    EXPECT_NE(p & fs::perms::group_read, fs::perms::none) << "not the private recording's 0600";
    EXPECT_FALSE(fs::exists(folder.file("baile-1.mp4.part")));
}

// The two runs differ in nothing but the output's name, so neither that name nor the time of day
// may find its way into the bytes.
TEST(RenderCommand, OnTheSimulatedClockTwoRendersOfADanceAreTheSameFile) {
    bc::test::TempDir folder;
    ASSERT_EQ(renderIn(folder, "--dance 3 -o a.mp4").status, 0);
    ASSERT_EQ(renderIn(folder, "--dance 3 -o b.mp4").status, 0);
    // A file that cannot be opened reads as an empty string here, without an error.
    auto bytes = [&](const char* name) {
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string a = bytes("a.mp4");
    // Two missing or empty files would also be equal; the size floor rules that out before the
    // comparison counts for anything.
    EXPECT_GT(a.size(), 100000u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both videos' bytes on a failure.
    EXPECT_TRUE(a == bytes("b.mp4"));
}

// Usage errors exit with 2 and repeat the usage text, which tells them apart from a render that
// was asked for properly and failed with 1.
TEST(RenderCommand, HelpAndUsageErrors) {
    bc::test::TempDir folder;
    Outcome help = renderIn(folder, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: bailacaras render"), std::string::npos);
    struct Case {
        const char* args;
        const char* says;
    };
    // `says` is a fragment to be found anywhere in the output. The values 0 and 9 lie just outside
    // both ends of the range 1 to 8.
    const Case cases[] = {
        {"--dance 9", "--dance wants a whole number from 1 to 8, not '9'"},
        {"--dance 0", "--dance wants a whole number from 1 to 8"},
        {"--dance two", "not 'two'"},
        {"--dance", "--dance wants a value"},
        {"--frame 0", "--frame wants a whole number"},
        {"--frame 9", "--frame wants a whole number from 1 to 8, not '9'"},
        {"--size 540", "--size wants WxH"},
        {"--auto-fit --zoom 2", "exclude each other"},
        {"--zoom -1", "--zoom wants a number above 0"},
        {"--offset 3", "--offset wants X,Y"},
        {"--fast", "unknown option '--fast'"},
    };
    for (const Case& k : cases) {
        Outcome s = renderIn(folder, k.args);
        EXPECT_EQ(s.status, 2) << k.args << "\n" << s.output;
        EXPECT_NE(s.output.find(k.says), std::string::npos) << k.args << "\n" << s.output;
        EXPECT_NE(s.output.find("usage:"), std::string::npos) << k.args;
    }
    // All the cases and the --help run share this folder, so one look at the end covers every one
    // of them.
    EXPECT_TRUE(fs::is_empty(folder.path())) << "a usage error writes nothing";
}

TEST(RenderCommand, ABadPhotoOrAnUnwritableOutputFailsWithAClearErrorAndWritesNothing) {
    bc::test::TempDir folder;
    { std::ofstream(folder.file("no-es-photo.png")) << "this is text, not a picture"; }
    struct Case {
        std::string args;
        std::string says;
    };
    // /dev/null is not a folder, so nothing can be created under it even by root; a folder closed
    // by its permissions would not stop root.
    const Case cases[] = {
        {"--photo no-es-photo.png -o v.mp4", "cannot read the photo no-es-photo.png"},
        {"--photo no-existe.jpg -o v.mp4", "cannot read the photo no-existe.jpg"},
        {"-o /dev/null/v.mp4", "cannot write /dev/null/v.mp4"},
        {"-o no-hay-folder/v.mp4", "cannot write no-hay-folder/v.mp4: no folder"},
        {"-o .", "cannot write .: it is a folder"},
    };
    for (const Case& k : cases) {
        Outcome s = renderIn(folder, k.args);
        EXPECT_EQ(s.status, 1) << k.args << "\n" << s.output;
        EXPECT_NE(s.output.find(k.says), std::string::npos) << k.args << "\n" << s.output;
    }
    // The two bad photo cases name this output, and both are refused before a file of that name is
    // left behind.
    EXPECT_FALSE(fs::exists(folder.file("v.mp4")));
}

// ---- a whole dance, checked from outside -----------------------------------------

std::vector<float> monoSound(const std::string& file, int rate) {
    // Takes the first audio stream, mixed down to one channel and resampled to `rate`, as raw
    // little-endian floats. Standard error stays out of the pipe, since its text would be read as
    // samples; that is why this does not go through run(). On failure the result is empty or
    // short, which the callers' size checks catch.
    const std::string command = "ffmpeg -v error -i " + quoted(file) + " -map 0:a:0 -ac 1 -ar " +
                                std::to_string(rate) + " -f f32le -";
    FILE* p = ::popen(command.c_str(), "r");
    std::vector<float> out;
    if (!p) return out;
    float buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, sizeof(float), 4096, p)) > 0) out.insert(out.end(), buf, buf + n);
    ::pclose(p);
    return out;
}

// The sound's level in windows of `window` samples.
std::vector<double> envelope(const std::vector<float>& s, std::size_t window) {
    // Each value is the root mean square of one window. A last window that is not full is dropped:
    // 1000 samples in windows of 400 give two values.
    std::vector<double> out;
    // Written as a sum because size() - window would wrap round to a huge number for a sound
    // shorter than one window.
    for (std::size_t i = 0; i + window <= s.size(); i += window) {
        double sum = 0;
        for (std::size_t j = i; j < i + window; ++j) sum += double(s[j]) * s[j];
        out.push_back(std::sqrt(sum / window));
    }
    return out;
}

// The windows are equally long, so the root mean square of their levels is that of the samples
// themselves. The sum is divided by `n` even if `env` ends sooner, so missing windows count as
// silence; `n` must not be 0.
double rms(const std::vector<double>& env, std::size_t from, std::size_t n) {
    double sum = 0;
    for (std::size_t i = from; i < from + n && i < env.size(); ++i) sum += env[i] * env[i];
    return std::sqrt(sum / n);
}

struct Match {
    double r = -1;  // normalised correlation
    int lag = 0;    // b's samples ahead of a's
};

// The lag within ±maxLag at which b[from + lag, to + lag) best matches a[from, to).
template <class T>
Match bestMatch(const std::vector<T>& a, const std::vector<T>& b, std::size_t from, std::size_t to,
                int maxLag) {
    // Nothing is checked here: the caller must see to it that from >= maxLag, that a holds `to`
    // values and that b holds to + maxLag. A best lag of 3 means that a[i] goes with b[i + 3].
    Match best;
    for (int d = -maxLag; d <= maxLag; ++d) {
        double sum = 0, ea = 0, eb = 0;
        for (std::size_t i = from; i < to; ++i) {
            // `i` is unsigned and `d` may be negative, so the sum is made in int and turned back
            // into an index afterwards.
            const double x = a[i], y = b[static_cast<std::size_t>(static_cast<int>(i) + d)];
            sum += x * y;
            ea += x * x;
            eb += y * y;
        }
        // Dividing by both energies takes the volume out: a copy at half the level still scores 1,
        // so level needs its own check. The tiny term makes silence score 0 instead of dividing by
        // zero.
        const double r = sum / std::sqrt(ea * eb + 1e-20);
        if (r > best.r) best = {r, d};
    }
    return best;
}

TEST(RenderCommand, DanceTwoOfARealPhotoIsA22SecondMp4OfTheRulesSizeWithTheDancesMusic) {
    bc::test::TempDir folder;
    const std::string photo = std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png";
    if (!fs::exists(photo))
        GTEST_SKIP() << "the test photo is missing from " << BC_TESTDATA_DIR << "/faces";
    Outcome s = renderIn(folder, "--photo " + quoted(photo) + " --dance 2 --frame 2 -o d2.mp4");
    ASSERT_EQ(s.status, 0) << s.output;
    const std::string video = folder.file("d2.mp4");

    // The streams: a 1080x1920 phone of the fast class caps the video at 540.
    Outcome streams =
        run("ffprobe -v error -show_entries stream=codec_name,width,height,"
            "nb_read_frames -count_frames -of compact=p=0 " +
            quoted(video));
    ASSERT_EQ(streams.status, 0) << streams.output;
    std::istringstream lines(streams.output);
    std::string v, a;
    std::getline(lines, v);
    std::getline(lines, a);
    EXPECT_NE(v.find("codec_name=h264|width=540|height=960"), std::string::npos) << v;
    EXPECT_NE(a.find("codec_name=aac"), std::string::npos) << a;
    // 15 is the length of "nb_read_frames=", and stoi stops at the first character after the
    // digits.
    const int frames = std::stoi(v.substr(v.find("nb_read_frames=") + 15));
    // 22 s at 30 frames a second make 660, with one frame of leeway at the end.
    EXPECT_NEAR(frames, 660, 1);

    Outcome duration =
        run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(video));
    EXPECT_NEAR(std::stod(duration.output), 22.0, 0.1);

    // A keyframe every 3 s.
    Outcome keyframes =
        run("ffprobe -v error -select_streams v -skip_frame nokey -show_entries "
            "frame=pts_time -of csv=p=0 " +
            quoted(video));
    std::vector<double> times;
    std::istringstream ts(keyframes.output);
    for (std::string t; std::getline(ts, t);)
        if (!t.empty()) times.push_back(std::stod(t));
    // Keyframes at 0, 3, 6 and so on up to 21 s make eight within 22 s. The 0.04 s allowed below
    // is a little more than one frame, which lasts 0.033 s.
    ASSERT_EQ(times.size(), 8u) << keyframes.output;
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 3.0 * i, 0.04);

    // The sound is the dance's track: it starts with the video, at the track's level.
    constexpr int kRate = 8000;
    // 8000 / 20 = 400 samples. Lags between envelopes count in these windows, so a lag of 2 is 0.1
    // s.
    constexpr std::size_t kWindow = kRate / 20;  // 50 ms
    const auto sound = monoSound(video, kRate);
    const auto original = monoSound(std::string(BC_ASSETS_DIR) + "/music/baile2.ogg", kRate);
    const auto recorded = envelope(sound, kWindow);
    const auto track = envelope(original, kWindow);
    ASSERT_GE(recorded.size(), 400u);
    // The comparison ends at window 400 and shifts the track by up to 40 more, so it reads as far
    // as window 439.
    ASSERT_GE(track.size(), 440u);
    const std::size_t n = 400;                                     // 20 s compared
    // Starting at window 40 leaves room for the lag of -40, which then reads the track from its
    // very first window.
    const Match loudness = bestMatch(recorded, track, 40, n, 40);  // lags within ±2 s
    EXPECT_LE(std::abs(loudness.lag), 2) << "the music starts within 0.1 s of the video";
    EXPECT_GT(loudness.r, 0.95) << "the sound follows the track's loudness";
    // The correlation ignores volume, so the level is compared here: 0 dB is equal, and 1.5 dB is
    // a factor of about 1.19 either way.
    const double db = 20 * std::log10(rms(recorded, 0, n) / rms(track, 0, n));
    EXPECT_NEAR(db, 0.0, 1.5) << "recorded at the track's level";

    // The waveform itself, not only its loudness: the Christmas variant keeps the
    // beat and the level and correlates at 0.93; the track itself at 0.999.
    // 5 s from the second second, lags within 0.1 s.
    ASSERT_GE(sound.size(), 6u * kRate);
    // Compares samples 8000 to 47999, shifted by up to 800. The track's 440 windows of 400
    // samples, asserted above, are 176000 samples, more than the 48800 this can reach.
    const Match wave = bestMatch(sound, original, kRate, 6 * kRate, kRate / 10);
    EXPECT_GT(wave.r, 0.98) << "the recorded sound is the track's (best lag " << wave.lag
                            << " samples)";
}

// ---- what the video shows ----------------------------------------------------

struct Picture {
    // Pixels lie row by row, three bytes each, with no padding: in a picture 540 wide, (2, 1)
    // starts at byte (540 + 2) * 3 = 1626. An empty `rgb` marks a picture that could not be
    // decoded, and at() must not be called on it.
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

// Decoded by ffmpeg: a still picture, or the video's frame at `seconds`.
Picture decoded(const std::string& file, int width, int height, double seconds = -1) {
    std::string command = "ffmpeg -v error ";
    // Before -i, the option seeks in the input; a still picture has no time to seek to, so the
    // default of -1 leaves it out.
    if (seconds >= 0) command += "-ss " + std::to_string(seconds) + " ";
    command += "-i " + quoted(file) + " -frames:v 1 -f rawvideo -pix_fmt rgb24 -";
    Picture p{width, height, {}};
    p.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    FILE* f = ::popen(command.c_str(), "r");
    const std::size_t n = f ? std::fread(p.rgb.data(), 1, p.rgb.size(), f) : 0;
    if (f) ::pclose(f);
    // Raw video carries no size, so width and height are the caller's expectation. Fewer bytes
    // than they call for empties the picture, and the caller has a single thing to test.
    if (n != p.rgb.size()) p.rgb.clear();
    return p;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
    double distance(const Rgb& o) const {
        return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b));
    }
};

// The face texture's mean colour inside the oval the dancers show of it.
Rgb faceColour(const Picture& face) {
    Rgb sum;
    int n = 0;
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x) {
            // Coordinates run from -0.5 to 0.5 and are taken at pixel centres, so the oval sits
            // evenly about the middle.
            const double dx = (x + 0.5) / face.width - 0.5, dy = (y + 0.5) / face.height - 0.5;
            // The half axes are the roots of 0.16 and 0.2: 0.4 of the width and about 0.447 of the
            // height, or 128 and 143 pixels in a face of 320. The corners, which may show
            // background, stay out of the mean.
            if (dx * dx / 0.16 + dy * dy / 0.2 > 1) continue;
            const unsigned char* c = face.at(x, y);
            sum.r += c[0], sum.g += c[1], sum.b += c[2];
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n};
}

// Where two frames of the same dance differ, in blocks of kBlock pixels, away
// from the border `margin`: the patches of connected blocks, largest first.
constexpr int kBlock = 4;
using Patch = std::vector<std::pair<int, int>>;  // block corners
// Works in two passes: first each block is marked 1 if it differs, then a flood fill gathers
// touching marked blocks into patches and turns them to 2. Both pictures must have the same size,
// since `b` is read at a's coordinates.
std::vector<Patch> differingPatches(const Picture& a, const Picture& b, int margin) {
    const int bw = a.width / kBlock, bh = a.height / kBlock;
    std::vector<char> differs(static_cast<std::size_t>(bw) * bh, 0);
    // The margin is rounded down to whole blocks: 50 / 4 = 12, so the search begins at pixel 48.
    for (int by = margin / kBlock; by < (a.height - margin) / kBlock; ++by)
        for (int bx = margin / kBlock; bx < (a.width - margin) / kBlock; ++bx) {
            int far = 0;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
                    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
                    // The three channel differences are added, so 90 is about 30 per channel,
                    // which leaves small coding differences out.
                    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 90)
                        ++far;
                }
            // More than half of the block must differ: at least 9 of its 16 pixels. A thin edge or
            // a few stray pixels do not mark it.
            differs[static_cast<std::size_t>(by) * bw + bx] = far * 2 > kBlock * kBlock;
        }
    std::vector<Patch> patches;
    for (int start = 0; start < bw * bh; ++start) {
        if (differs[start] != 1) continue;
        Patch patch;
        std::vector<int> todo{start};
        // Blocks are marked when they are queued, not when they are taken out; otherwise two
        // neighbours could queue the same block and it would be counted twice.
        differs[start] = 2;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            // With 135 blocks to a row, block 137 is column 2 of row 1, and its corner is pixel
            // (8, 4).
            const int x = i % bw, y = i / bw;
            patch.push_back({x * kBlock, y * kBlock});
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // Without the test on nx, the left neighbour of a row's first block would be the
                // last block of the row above.
                if (nx < 0 || ny < 0 || nx >= bw || ny >= bh) continue;
                if (differs[static_cast<std::size_t>(ny) * bw + nx] != 1) continue;
                differs[static_cast<std::size_t>(ny) * bw + nx] = 2;
                todo.push_back(ny * bw + nx);
            }
        }
        patches.push_back(std::move(patch));
    }
    std::sort(patches.begin(), patches.end(),
              [](const Patch& p, const Patch& q) { return p.size() > q.size(); });
    return patches;
}

Rgb meanOver(const Picture& p, const Patch& patch) {
    Rgb sum;
    for (auto [x0, y0] : patch)
        for (int y = y0; y < y0 + kBlock; ++y)
            for (int x = x0; x < x0 + kBlock; ++x) {
                const unsigned char* c = p.at(x, y);
                sum.r += c[0], sum.g += c[1], sum.b += c[2];
            }
    // Patches are counted in blocks of 16 pixels, so 150 blocks are 2400 pixels. An empty patch
    // would divide by zero.
    const double n = static_cast<double>(patch.size()) * kBlock * kBlock;
    return {sum.r / n, sum.g / n, sum.b / n};
}

// The mean colour difference of two frames in the band `band` pixels wide along the edge.
double borderDifference(const Picture& a, const Picture& b, int band) {
    double sum = 0;
    long n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x >= band && x < a.width - band && y >= band && y < a.height - band) continue;
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            // The channels are added and not averaged, so the result runs from 0 to 765; the 60
            // asked for below is 20 per channel.
            sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            ++n;
        }
    return sum / n;
}

// Two renders of dance 2 side by side: the test photo framed automatically in
// frame 3, and the sample portrait framed by hand in frame 1. Where their
// frames differ inside the picture, the dancers' heads are: there each video
// shows its own captured face; round the picture, each its own frame.
TEST(RenderCommand, TheCapturedFaceDancesOnTheDancersHeadsInsideTheChosenFrame) {
    const std::string photo = std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png";
    if (!fs::exists(photo))
        GTEST_SKIP() << "the test photo is missing from " << BC_TESTDATA_DIR << "/faces";
    bc::test::TempDir folder;
    const std::string cli = quoted(BC_CLI) + " render --dance 2 ";
    // The first render runs in the background while the second runs in front, each with its own
    // log so their lines do not mix. `s` keeps the second's status; `wait $!` returns the first's,
    // and only if that is 0 does the group exit with `s`. The whole is therefore 0 only when both
    // succeeded.
    Outcome both =
        run("cd " + quoted(folder.path().string()) + " && (" + cli + "--photo " + quoted(photo) +
            " --frame 3 --save-face a.png -o a.mp4 >a.log 2>&1 & " + cli +
            "--frame 1 --zoom 0.6 --offset 0,-200 --rotate 10 --save-face b.png -o b.mp4 "
            ">b.log 2>&1; s=$?; wait $! && exit $s)");
    ASSERT_EQ(both.status, 0) << both.output << "\n"
                              << run("cat " + quoted(folder.file("a.log"))).output
                              << run("cat " + quoted(folder.file("b.log"))).output;
    const Picture faceA = decoded(folder.file("a.png"), 320, 320);
    const Picture faceB = decoded(folder.file("b.png"), 320, 320);
    ASSERT_FALSE(faceA.rgb.empty() || faceB.rgb.empty())
        << "the captured faces are 320 pixels square";
    const Rgb skinA = faceColour(faceA), skinB = faceColour(faceB);
    // The checks below tell the faces apart by mean colour alone, so they mean something only if
    // these two are well apart.
    ASSERT_GT(skinA.distance(skinB), 30) << "two faces that look alike prove nothing";

    for (double t : {4.0, 10.5, 17.0}) {
        const Picture a = decoded(folder.file("a.mp4"), 540, 960, t);
        const Picture b = decoded(folder.file("b.mp4"), 540, 960, t);
        ASSERT_FALSE(a.rgb.empty() || b.rgb.empty()) << t;
        EXPECT_GT(borderDifference(a, b, 20), 60)
            << "the chosen frame round the picture at " << t << " s";
        // The margin of 50 keeps the two different frames out of the search, so that they do not
        // join up with the heads or outgrow them.
        const auto patches = differingPatches(a, b, 50);
        ASSERT_GE(patches.size(), 2u) << t;
        int heads = 0;
        // Patches come largest first, so the first one too small ends the loop: those after it are
        // no larger.
        for (const Patch& p : patches) {
            // Under about 2400 pixels: a head half hidden by an arm, or less.
            if (p.size() < 150) break;
            ++heads;
            const Rgb inA = meanOver(a, p), inB = meanOver(b, p);
            EXPECT_LT(inA.distance(skinA), 36)
                << "the test photo's face on a head at " << t << " s";
            EXPECT_LT(inB.distance(skinB), 36) << "the portrait's face on a head at " << t << " s";
            // The limit of 36 alone could pass with the faces swapped: if the two colours are 31
            // apart, the wrong face is still within 36. Each head must also be nearer to its own
            // face by more than 10.
            EXPECT_LT(inA.distance(skinA) + 10, inA.distance(skinB)) << t;
            EXPECT_LT(inB.distance(skinB) + 10, inB.distance(skinA)) << t;
        }
        EXPECT_GE(heads, 2) << "faces on the dancers' heads at " << t << " s";
    }
}

}  // namespace
