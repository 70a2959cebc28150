// `bailacaras render` as a process: its arguments, its errors and exit codes,
// and a whole dance checked from outside with ffprobe and ffmpeg.

#include <gtest/gtest.h>
#include <sys/wait.h>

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

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Outcome run(const std::string& command) {
    Outcome s;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) s.output.append(buf, n);
    const int status = ::pclose(p);
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// The command run in `folder` with `args`.
Outcome renderIn(const bc::test::TempDir& folder, const std::string& args) {
    return run("cd " + quoted(folder.path().string()) + " && " + quoted(BC_CLI) + " render " +
               args);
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
}

TEST(RenderCommand, OnTheSimulatedClockTwoRendersOfADanceAreTheSameFile) {
    bc::test::TempDir folder;
    ASSERT_EQ(renderIn(folder, "--dance 3 -o a.mp4").status, 0);
    ASSERT_EQ(renderIn(folder, "--dance 3 -o b.mp4").status, 0);
    auto bytes = [&](const char* name) {
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string a = bytes("a.mp4");
    EXPECT_GT(a.size(), 100000u);
    EXPECT_TRUE(a == bytes("b.mp4"));
}

TEST(RenderCommand, HelpAndUsageErrors) {
    bc::test::TempDir folder;
    Outcome help = renderIn(folder, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: bailacaras render"), std::string::npos);
    struct Case {
        const char* args;
        const char* says;
    };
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
    EXPECT_TRUE(fs::is_empty(folder.path())) << "a usage error writes nothing";
}

TEST(RenderCommand, ABadPhotoOrAnUnwritableOutputFailsWithAClearErrorAndWritesNothing) {
    bc::test::TempDir folder;
    { std::ofstream(folder.file("no-es-photo.png")) << "this is text, not a picture"; }
    struct Case {
        std::string args;
        std::string says;
    };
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
    EXPECT_FALSE(fs::exists(folder.file("v.mp4")));
}

// ---- a whole dance, checked from outside -----------------------------------------

std::vector<float> monoSound(const std::string& file, int rate) {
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
    std::vector<double> out;
    for (std::size_t i = 0; i + window <= s.size(); i += window) {
        double sum = 0;
        for (std::size_t j = i; j < i + window; ++j) sum += double(s[j]) * s[j];
        out.push_back(std::sqrt(sum / window));
    }
    return out;
}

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
    Match best;
    for (int d = -maxLag; d <= maxLag; ++d) {
        double sum = 0, ea = 0, eb = 0;
        for (std::size_t i = from; i < to; ++i) {
            const double x = a[i], y = b[static_cast<std::size_t>(static_cast<int>(i) + d)];
            sum += x * y;
            ea += x * x;
            eb += y * y;
        }
        const double r = sum / std::sqrt(ea * eb + 1e-20);
        if (r > best.r) best = {r, d};
    }
    return best;
}

TEST(RenderCommand, DanceTwoOfARealPhotoIsA22SecondMp4OfTheRulesSizeWithTheDancesMusic) {
    bc::test::TempDir folder;
    const std::string photo = std::string(BC_TESTDATA_DIR) + "/faces/astronaut.png";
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
    const int frames = std::stoi(v.substr(v.find("nb_read_frames=") + 15));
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
    ASSERT_EQ(times.size(), 8u) << keyframes.output;
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 3.0 * i, 0.04);

    // The sound is the dance's track: it starts with the video, at the track's level.
    constexpr int kRate = 8000;
    constexpr std::size_t kWindow = kRate / 20;  // 50 ms
    const auto sound = monoSound(video, kRate);
    const auto original = monoSound(std::string(BC_ASSETS_DIR) + "/music/baile2.ogg", kRate);
    const auto recorded = envelope(sound, kWindow);
    const auto track = envelope(original, kWindow);
    ASSERT_GE(recorded.size(), 400u);
    ASSERT_GE(track.size(), 440u);
    const std::size_t n = 400;                                     // 20 s compared
    const Match loudness = bestMatch(recorded, track, 40, n, 40);  // lags within ±2 s
    EXPECT_LE(std::abs(loudness.lag), 2) << "the music starts within 0.1 s of the video";
    EXPECT_GT(loudness.r, 0.95) << "the sound follows the track's loudness";
    const double db = 20 * std::log10(rms(recorded, 0, n) / rms(track, 0, n));
    EXPECT_NEAR(db, 0.0, 1.5) << "recorded at the track's level";

    // The waveform itself, not only its loudness: the Christmas variant keeps the
    // beat and the level and correlates at 0.93; the track itself at 0.999.
    // 5 s from the second second, lags within 0.1 s.
    ASSERT_GE(sound.size(), 6u * kRate);
    const Match wave = bestMatch(sound, original, kRate, 6 * kRate, kRate / 10);
    EXPECT_GT(wave.r, 0.98) << "the recorded sound is the track's (best lag " << wave.lag
                            << " samples)";
}

}  // namespace
