// A rendered scene recorded to an MP4 on the headless host, then read back with
// FFmpeg's command-line tools: the streams, the timing, the picture and the sound.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "hosts/headless/HeadlessHost.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/capture/AudioInput.h"
#include "platform/capture/CameraInput.h"
#include "platform/image/Texture.h"
#include "platform/media/FfmpegVideoRecorder.h"
#include "platform/media/SimulatedRecordingClock.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace bc {
namespace {

constexpr int kWidth = 360, kHeight = 640;
// 3 s at 30 frames a second make the 90 frames expected below.
constexpr double kFps = 30, kMarkerAt = 1.0, kLength = 3.0;

// Returns what the command writes to standard output, or an empty string if the pipe can't be
// opened. The exit status isn't looked at, so a failed tool shows up as missing output in the
// checks that follow.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    // Appending by length, not as a C string, has kept the zero bytes that raw video and sound are
    // full of.
    return out;
}

std::shared_ptr<Sprite> whiteSquare() {
    auto texture = std::make_shared<Texture>(100, 100);
    std::vector<Color32> white(100 * 100, Color32{255, 255, 255, 255});
    texture->setPixels(white);
    texture->apply();
    return Sprite::wholeTexture(texture);  // one world unit a side
}

// Moves right one unit a second; shows the marker and starts the tone at kMarkerAt.
struct Stage : Component {
    Transform* mover = nullptr;
    GameObject* marker = nullptr;
    AudioSource* tone = nullptr;
    // Negative means not started: update() does nothing until the test sets this, so the warm-up
    // frames neither move the square nor start the tone.
    double startedAt = -1;
    bool toneStarted = false;
    void update() override {
        if (startedAt < 0) return;
        double t = engine().time().unscaledTimeExact() - startedAt;
        // Goes from x = -2 to x = 1 over the 3 s recording.
        mover->setPosition(Vector3(static_cast<float>(-2.0 + t), 0, 0));
        // Time added up in steps of 1/30 s may land a hair below 1.0; the small allowance keeps
        // the marker from coming a frame late. It then stays for about three frames.
        bool show = t + 1e-6 >= kMarkerAt && t < kMarkerAt + 0.1;
        marker->setActive(show);
        // The marker is up for several updates, and another play() would start the tone over.
        if (show && !toneStarted) {
            toneStarted = true;
            tone->play();
        }
    }
};

TEST(Recording, ARenderedSceneWithSoundBecomesAPlayableMp4InSync) {
    auto dir = std::filesystem::temp_directory_path() / ("bc-e2e-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    HeadlessOptions options;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    HeadlessHost host(options);
    Engine& e = host.engine();

    auto& camObject = e.createObject("Main Camera");
    camObject.setTag("MainCamera");
    auto& camera = camObject.addComponent<Camera>();
    camera.orthographic = true;
    camera.backgroundColor = Color(0, 0, 0, 1);
    camObject.transform().setPosition(Vector3(0, 0, -10));
    auto& ear = camObject.addComponent<AudioListener>();

    auto square = whiteSquare();
    auto& mover = e.createObject("mover");
    mover.addComponent<SpriteRenderer>().sprite = square;
    auto& marker = e.createObject("marker");
    auto& markerRenderer = marker.addComponent<SpriteRenderer>();
    markerRenderer.sprite = square;
    markerRenderer.sortingOrder = 10;
    // Scaled to 20 units and sorted above the mover, the marker covers the whole picture, so a
    // flash can be found from a frame's average brightness alone.
    marker.transform().setLocalScale(Vector3(20, 20, 1));
    marker.setActive(false);

    auto& toneObject = e.createObject("tone");
    auto& tone = toneObject.addComponent<AudioSource>();
    // Two seconds of stereo: started at 1 s, the tone lasts to the end of the recording.
    std::vector<float> sine(2 * 48000 * 2);
    for (int i = 0; i < 48000 * 2; ++i) {
        float v = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / 48000.0));
        sine[2 * i] = sine[2 * i + 1] = v;
    }
    tone.clip = std::make_shared<const AudioClip>("1 kHz", std::move(sine));
    // Leaves the start to Stage, in the same update that shows the marker; the sync check depends
    // on that.
    tone.playOnAwake = false;

    auto& stage = e.createObject("stage").addComponent<Stage>();
    stage.mover = &mover.transform();
    stage.marker = &marker;
    stage.tone = &tone;
    host.runFrames(3);

    RecorderSettings settings;
    settings.outputFolder = dir;
    settings.pacing = RecorderPacing::Simulated;
    FfmpegVideoRecorderFactory factory(e.mainThread(), settings);
    std::string path;
    auto recorder = factory.create(
        kWidth, kHeight, static_cast<float>(kFps), 48000, 2,
        [&](const std::string& p) { path = p; }, 2'000'000, 1.0f);
    ASSERT_TRUE(recorder);
    // Reads the same engine time as Stage, so stamps and movement share one timeline however fast
    // the test really runs.
    SimulatedRecordingClock clock([&] { return e.time().unscaledTimeExact(); });
    CameraInput cameraInput(*recorder, clock, e, {&camera});
    AudioInput audioInput(*recorder, clock, ear);
    // Frames from here are stamped 1/30 s, 2/30 s ...: the stage's clock starts a frame earlier.
    stage.startedAt = e.time().unscaledTimeExact();
    host.runFrames(static_cast<int>(kLength * kFps));
    // Both inputs hold a reference to the recorder and commit into it, so they are closed first
    // and the recorder last.
    audioInput.dispose();
    cameraInput.dispose();
    recorder->dispose();
    // The file is finished in the background, and `path` is set by the callback given to create().
    // Frames keep running meanwhile, as the factory was handed the engine's main thread, and the
    // short sleep leaves the processor to the encoder. The deadline turns a callback that doesn't
    // come into a failure, not a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (path.empty() && std::chrono::steady_clock::now() < deadline) {
        host.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(path.empty()) << "the recorder called back";
    EXPECT_EQ(cameraInput.framesCommitted(), 90);

    // Streams, size, rate, frame count, duration.
    auto probe = nlohmann::json::parse(
        run("ffprobe -v error -count_frames -show_streams -show_format -of json '" + path + "'"));
    // These point into `probe`, which must stay alive and unchanged while they are used.
    const nlohmann::json* video = nullptr;
    const nlohmann::json* audio = nullptr;
    for (const auto& s : probe["streams"]) {
        if (s["codec_type"] == "video") video = &s;
        if (s["codec_type"] == "audio") audio = &s;
    }
    ASSERT_TRUE(video && audio);
    EXPECT_EQ((*video)["codec_name"], "h264");
    EXPECT_EQ((*video)["width"], kWidth);
    EXPECT_EQ((*video)["height"], kHeight);
    EXPECT_EQ((*video)["avg_frame_rate"], "30/1");
    // -count_frames makes ffprobe decode the stream and count; it reports the number as a JSON
    // string, hence the conversion.
    EXPECT_NEAR(std::stoi((*video)["nb_read_frames"].get<std::string>()), 90, 1);
    EXPECT_EQ((*audio)["codec_name"], "aac");
    EXPECT_NEAR(std::stod(probe["format"]["duration"].get<std::string>()), kLength, 1.5 / kFps);

    // A keyframe at 0 s, 1 s and 2 s.
    std::string keys =
        run("ffprobe -v error -select_streams v -show_frames -show_entries "
            "frame=key_frame,pts_time -of csv=p=0 '" +
            path + "'");
    std::vector<double> keyTimes;
    for (std::size_t at = 0; at < keys.size();) {
        std::size_t end = keys.find('\n', at);
        // On a last line with no newline, `end` is npos and the length becomes huge; substr() cuts
        // it at the end of the text.
        std::string line = keys.substr(at, end - at);
        at = end == std::string::npos ? keys.size() : end + 1;
        // Lines look like "1,1.000000": a leading 1 marks a keyframe, and the time starts at the
        // third character.
        if (line.rfind("1,", 0) == 0) keyTimes.push_back(std::stod(line.substr(2)));
    }
    for (double want : {0.0, 1.0, 2.0}) {
        bool found = false;
        // Half a frame, about 17 ms, so a keyframe one frame off doesn't count.
        for (double k : keyTimes) found = found || std::abs(k - want) < 0.5 / kFps;
        EXPECT_TRUE(found) << "a keyframe at " << want << " s";
    }

    // The picture: the square moves right; the marker flashes.
    std::string gray = run("ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt gray -");
    // Gray is one byte a pixel: 360 * 640 = 230400 bytes a frame.
    const std::size_t frameBytes = std::size_t(kWidth) * kHeight;
    // Besides showing that the picture was decoded, this keeps `frames - 5` below from wrapping
    // around, as it is unsigned.
    ASSERT_GE(gray.size(), frameBytes * 80);
    const std::size_t frames = gray.size() / frameBytes;
    int markerFrame = -1;
    // Mean column of the bright pixels, or -1 if there are none. The cast matters because char may
    // be signed, and white would then read as -1 and count as dark.
    auto centroidX = [&](std::size_t f) {
        double sum = 0, n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (static_cast<unsigned char>(gray[f * frameBytes + y * kWidth + x]) > 128)
                    sum += x, ++n;
        return n > 0 ? sum / n : -1.0;
    };
    for (std::size_t f = 0; f < frames && markerFrame < 0; ++f) {
        double mean = 0;
        // One byte in 97 is enough for an average, and as 97 doesn't divide the width, the samples
        // spread over all columns. A white frame gives about 255; the small square alone stays far
        // below 200.
        for (std::size_t i = 0; i < frameBytes; i += 97)
            mean += static_cast<unsigned char>(gray[f * frameBytes + i]);
        if (mean / (frameBytes / 97.0) > 200) markerFrame = static_cast<int>(f);
    }
    ASSERT_GE(markerFrame, 0) << "the marker shows";
    EXPECT_LT(centroidX(5), centroidX(frames - 5) - 100) << "the square moved right";

    // The sound: a 1 kHz tone that starts with the marker, within one frame.
    std::string pcm = run("ffmpeg -v error -i '" + path + "' -f f32le -ac 1 -ar 48000 -");
    std::vector<float> samples(pcm.size() / 4);
    // Copying the bytes into real floats avoids reading a char buffer through a float pointer.
    std::memcpy(samples.data(), pcm.data(), samples.size() * 4);
    // The threshold is above faint codec noise but well under the 0.5 peak; a 1 kHz sine passes
    // 0.1 within two samples, so it hardly delays the onset.
    std::size_t onset = 0;
    while (onset < samples.size() && std::abs(samples[onset]) < 0.1f) ++onset;
    ASSERT_LT(onset, samples.size()) << "the tone is heard";
    const double toneAt = onset / 48000.0, markerAt = markerFrame / kFps;
    EXPECT_NEAR(toneAt, markerAt, 1.0 / kFps)
        << "tone at " << toneAt << " s, marker at " << markerAt;
    RecordProperty("toneMinusMarkerMs", static_cast<int>(std::lround((toneAt - markerAt) * 1000)));
    int crossings = 0;
    // 4800 samples are 0.1 s, or 100 periods with two crossings each.
    for (std::size_t i = onset + 1; i < onset + 4800 && i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    EXPECT_NEAR(crossings, 200, 10) << "1 kHz: 200 zero crossings in 0.1 s";

    // A failed ASSERT returns before this line, so the folder is then left behind with the
    // recording in it.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bc
