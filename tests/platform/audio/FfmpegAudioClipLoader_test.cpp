/*
 * Proves that sound files come out of the loader as 48 kHz stereo floats, either decoded whole or
 * streamed while they play. Tests write WAV files of computed tones, some re-encoded by the ffmpeg
 * command-line tool, then compare length, pitch, level or exact samples with what the formula or a
 * whole decode gives. Streams are read directly and also through an AudioMixer, whose tap collects
 * what would be heard. Bad files must give a null clip and a log line. The ffmpeg program must be
 * on the path, and one test reads the music under BC_ASSETS_DIR.
 */
#include "platform/audio/FfmpegAudioClipLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/AudioTestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// Sets both the sample width and the format tag that writeWav puts in the header.
enum class WavFormat { S16, F32 };

// Left: 440 Hz at amplitude 0.5; right: 660 Hz at 0.25 (mono files hold the left).
// Different pitches tell the channels apart after lossy coding and resampling.
float tone(int channel, std::int64_t frame, int rate) {
    // Time and phase are worked out in double and narrowed only at the end. The same arguments
    // give the same float, so a test can call this again for the exact expected sample.
    const double t = static_cast<double>(frame) / rate;
    return channel == 0 ? static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t))
                        : static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * 660 * t));
}

// T fixes how many bytes a header field takes, so callers spell it out instead of letting it be
// deduced. Bytes go out in host order, which matches WAV's little-endian layout on a little-endian
// machine.
template <class T>
void put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// Writes a 44-byte header, then the interleaved samples. For 480 stereo F32 frames the data takes
// 480 * 2 * 4 = 3840 bytes and the RIFF size field says 3876. Samples are 2 or 4 bytes wide, so
// the data length is even and needs no RIFF padding byte.
void writeWav(const fs::path& path, WavFormat format, int channels, int rate, std::int64_t frames) {
    const std::uint16_t bytesPerSample = format == WavFormat::S16 ? 2 : 4;
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * bytesPerSample);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    put<std::uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put<std::uint32_t>(out, 16);
    put<std::uint16_t>(out, format == WavFormat::S16 ? 1 : 3);  // PCM or IEEE float
    put<std::uint16_t>(out, static_cast<std::uint16_t>(channels));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 192000 and 4 for 16-bit stereo at 48 kHz.
    put<std::uint32_t>(out, static_cast<std::uint32_t>(rate * channels * bytesPerSample));
    put<std::uint16_t>(out, static_cast<std::uint16_t>(channels * bytesPerSample));
    put<std::uint16_t>(out, static_cast<std::uint16_t>(bytesPerSample * 8));
    out.write("data", 4);
    put<std::uint32_t>(out, dataBytes);
    for (std::int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const float v = tone(c, f, rate);
            if (format == WavFormat::S16) {
                // Scaling by 32767 keeps full scale inside the 16-bit range; 0.5 becomes 16384.
                put<std::int16_t>(out, static_cast<std::int16_t>(std::lround(v * 32767.0f)));
            } else {
                put<float>(out, v);
            }
        }
    }
}

// Sign changes of one channel: twice the frequency per second of sound.
int zeroCrossings(const AudioClip& clip, int channel) {
    // Compares neighbouring frames, so it starts at frame 1. Zero counts as positive: a wave going
    // from one sign to the other through an exact 0 is counted once. The clip must be decoded
    // whole, because a streamed one has no samples to index.
    int n = 0;
    for (std::int64_t f = 1; f < clip.frames(); ++f) {
        const float a = clip.samples()[(f - 1) * 2 + channel];
        const float b = clip.samples()[f * 2 + channel];
        if ((a < 0) != (b < 0)) ++n;
    }
    return n;
}

// Root mean square, which for a sine is its amplitude over the square root of 2: about 0.354 for
// the left tone. An empty clip would divide zero by zero, so callers need at least one frame.
double rms(const AudioClip& clip, int channel) {
    double sum = 0;
    for (std::int64_t f = 0; f < clip.frames(); ++f) {
        const double v = clip.samples()[f * 2 + channel];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(clip.frames()));
}

// Gives each test a folder of its own, removed afterwards. The process id and test name in the
// folder's name keep tests running in parallel processes from sharing files.
class FfmpegAudioClipLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("bc_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Encodes a WAV with the ffmpeg command-line tool into `codec` (libvorbis, libmp3lame).
    fs::path encode(const fs::path& wav, const std::string& name, const std::string& codec) {
        // The quotes are needed because the case names contain spaces; a path holding a single
        // quote would break the command. A failed encode is recorded without stopping the test,
        // and the output path is returned all the same.
        const fs::path out = dir_ / name;
        const std::string command = "ffmpeg -nostdin -loglevel error -y -i '" + wav.string() +
                                    "' -c:a " + codec + " '" + out.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }
    // Keeps zero bytes and line ends as given, and the file is closed before the path goes back.
    fs::path file(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(FfmpegAudioClipLoaderTest, DecodesToStereoAt48kHzWithTheRightLengthPitchAndLevel) {
    struct Case {
        std::string name;
        WavFormat wav;
        int channels, rate;
        std::string codec;      // empty: the WAV itself
        int lengthTolerance;    // frames; a lossy round trip may lose or pad a little
        double levelTolerance;  // of the expected RMS
    };
    const Case cases[] = {
        {"s16 stereo 48k.wav", WavFormat::S16, 2, 48000, "", 0, 0.001},
        {"s16 mono 44k1.wav", WavFormat::S16, 1, 44100, "", 0, 0.01},
        {"f32 stereo 22k05.wav", WavFormat::F32, 2, 22050, "", 0, 0.01},
        // FFmpeg's own Vorbis round trip comes back 128 input frames short.
        {"vorbis stereo 44k1.ogg", WavFormat::S16, 2, 44100, "libvorbis", 160, 0.05},
        {"vorbis mono 44k1.ogg", WavFormat::S16, 1, 44100, "libvorbis", 160, 0.05},
        // LAME comes back about 0.45 dB quieter on a tone this short.
        {"mp3 stereo 44k1.mp3", WavFormat::S16, 2, 44100, "libmp3lame", 160, 0.08},
    };
    const double seconds = 0.75;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncates: 0.75 s at 22050 Hz is 16537 frames, not 16537.5. The expected length is
        // therefore worked out from this count, 16537 * 48000 / 22050 rounding to 35999, and not
        // from the seconds.
        const auto inFrames = static_cast<std::int64_t>(seconds * c.rate);
        // The extra suffix keeps the source apart from the encoded file, which takes the plain
        // case name; ffmpeg would otherwise be asked to write over its own input.
        fs::path path = dir_ / (c.name + ".source.wav");
        writeWav(path, c.wav, c.channels, c.rate, inFrames);
        if (!c.codec.empty()) path = encode(path, c.name, c.codec);

        auto clip = FfmpegAudioClipLoader::decodeFile(path.string());
        ASSERT_NE(clip, nullptr);
        const auto expectedFrames =
            static_cast<std::int64_t>(std::llround(inFrames * 48000.0 / c.rate));
        EXPECT_NEAR(clip->frames(), expectedFrames, c.lengthTolerance);
        EXPECT_NEAR(clip->seconds(), static_cast<double>(clip->frames()) / 48000.0, 1e-12);

        // Pitch survives resampling: 440 Hz crosses zero 880 times a second.
        const double secondsHeard = clip->seconds();
        // For 0.75 s this expects about 660 crossings on the left and 990 on the right, so swapped
        // channels or a wrong rate fall far outside the margin of 6.
        EXPECT_NEAR(zeroCrossings(*clip, 0), 880 * secondsHeard, 6);
        EXPECT_NEAR(rms(*clip, 0), 0.5 / std::sqrt(2.0), 0.5 / std::sqrt(2.0) * c.levelTolerance);
        if (c.channels == 2) {
            EXPECT_NEAR(zeroCrossings(*clip, 1), 1320 * secondsHeard, 6);
            EXPECT_NEAR(rms(*clip, 1), 0.25 / std::sqrt(2.0),
                        0.25 / std::sqrt(2.0) * c.levelTolerance);
        } else {
            // Mono sounds at full level on both sides.
            for (std::int64_t f = 0; f < clip->frames(); ++f) {
                ASSERT_EQ(clip->samples()[f * 2], clip->samples()[f * 2 + 1]) << f;
            }
        }
    }
}

// Float input already at 48 kHz needs neither resampling nor rounding to integers, so exact
// equality is fair here where the other formats need a tolerance.
TEST_F(FfmpegAudioClipLoaderTest, UnchangedRateKeepsEverySample) {
    const fs::path path = dir_ / "exact.wav";
    writeWav(path, WavFormat::F32, 2, 48000, 480);
    auto clip = FfmpegAudioClipLoader::decodeFile(path.string());
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frames(), 480);
    for (std::int64_t f = 0; f < 480; ++f) {
        ASSERT_EQ(clip->samples()[f * 2], tone(0, f, 48000)) << f;
        ASSERT_EQ(clip->samples()[f * 2 + 1], tone(1, f, 48000)) << f;
    }
}

TEST_F(FfmpegAudioClipLoaderTest, MissingOrCorruptFileGivesNoClipAndALogLine) {
    const fs::path good = dir_ / "good.wav";
    writeWav(good, WavFormat::S16, 2, 44100, 4410);
    std::string goodBytes;
    {
        // The inner scope closes the file once its bytes are copied; they are cut up below to make
        // damaged files.
        std::ifstream in(good, std::ios::binary);
        goodBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string noise;
    // A fixed formula gives the same bytes on every run, starting 13, 151, so a failure can be
    // repeated.
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    // The last two are cut from a good file. Twenty bytes end just before the format fields;
    // forty-four hold the complete header, with the data length at bytes 40 to 43 set to zero.
    const fs::path paths[] = {
        dir_ / "missing.ogg",
        file("empty.ogg", ""),
        file("noise.mp3", noise),
        file("text.wav", "this is not a sound file\n"),
        file("header only.wav", goodBytes.substr(0, 20)),
        file("no samples.wav", goodBytes.substr(0, 44).replace(40, 4, std::string(4, '\0'))),
    };
    for (const fs::path& path : paths) {
        // Remembering the log's size limits the search to lines added by this decode, so an
        // earlier message cannot satisfy it.
        const std::size_t from = Log::current().size();
        EXPECT_EQ(FfmpegAudioClipLoader::decodeFile(path.string()), nullptr) << path;
        EXPECT_TRUE(Log::current().contains("AudioClip: cannot load '" + path.string() + "'", from))
            << path;
    }
}

// FFmpeg reads text before a colon as a protocol name, so a bare "http:b1.wav" would be taken for
// a network address.
TEST_F(FfmpegAudioClipLoaderTest, PathWithAColonIsAFileNotAnAddress) {
    writeWav(dir_ / "http:b1.wav", WavFormat::S16, 1, 48000, 100);
    FfmpegAudioClipLoader loader(dir_.string());
    auto clip = loader.load("http:b1.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 100);
}

TEST_F(FfmpegAudioClipLoaderTest, ReadsRelativePathsUnderTheAssetsFolderAndSharesLiveClips) {
    fs::create_directories(dir_ / "music");
    writeWav(dir_ / "music" / "b1.wav", WavFormat::S16, 2, 48000, 4800);
    FfmpegAudioClipLoader loader(dir_.string());

    auto first = loader.load("music/b1.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frames(), 4800);
    EXPECT_FALSE(first->isStreamed()) << "a short sound is decoded whole";
    // The test still holds the first clip, so other spellings of its path must lead to the same
    // object, not to an equal copy.
    EXPECT_EQ(loader.load("music/./b1.wav"), first) << "same file, same clip";
    EXPECT_EQ(loader.load((dir_ / "music" / "b1.wav").string()), first) << "absolute path";

    const std::size_t from = Log::current().size();
    EXPECT_EQ(loader.load("music/b9.wav"), nullptr);
    EXPECT_TRUE(Log::current().contains("music/b9.wav", from));
}

// Every frame a streamed clip gives, read in blocks of uneven sizes.
std::vector<float> streamAll(const AudioClip& clip) {
    // Returns interleaved stereo, or nothing if the stream cannot be opened. A read of 0 frames
    // ends the loop, and the stream must then report its end.
    std::vector<float> out;
    auto stream = clip.openStream();
    if (!stream) return out;
    // Odd sizes from 1 to 4096 make reads start and stop at varied places, which would show
    // samples lost or repeated between blocks.
    const int sizes[] = {1, 4096, 7, 480, 1024, 3};
    const float* frames = nullptr;
    for (int i = 0;; ++i) {
        const int n = stream->read(&frames, sizes[i % 6]);
        if (n == 0) break;
        // Copied before the next read, which sets the pointer anew.
        out.insert(out.end(), frames, frames + n * 2);
    }
    EXPECT_TRUE(stream->atEnd());
    return out;
}

// The music plays from its file as it is decoded; what reaches the mixer (and so
// the recording) is exactly what a whole decode into memory holds.
TEST_F(FfmpegAudioClipLoaderTest, StreamedSoundIsSampleForSampleAWholeDecode) {
    const fs::path wav = dir_ / "long.wav";
    // Twelve seconds of mono at 44.1 kHz, so streaming has to resample and widen to stereo as well
    // as decode.
    writeWav(wav, WavFormat::S16, 1, 44100, 44100 * 12);
    std::vector<fs::path> files = {encode(wav, "long 44k mono.ogg", "libvorbis"), wav};
    for (const char* name :
         {"menu", "baile1", "baile2", "baile3", "baile4", "baile5", "baile6", "baile7", "baile8"}) {
        files.push_back(fs::path(BC_ASSETS_DIR) / "music" / (std::string(name) + ".ogg"));
    }
    FfmpegAudioClipLoader loader;
    for (const fs::path& path : files) {
        auto streamed = loader.load(path.string());
        auto whole = FfmpegAudioClipLoader::decodeFile(path.string());
        ASSERT_TRUE(streamed && whole) << path;
        EXPECT_TRUE(streamed->isStreamed()) << path;
        EXPECT_EQ(streamed->samples(), nullptr);
        const std::vector<float> heard = streamAll(*streamed);
        ASSERT_EQ(static_cast<std::int64_t>(heard.size()), whole->frames() * 2) << path;
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole->samples())) << path;
        // A streamed clip's length comes from the file and not from counting decoded samples,
        // hence the slack of 2 frames that the comparison above does not allow.
        EXPECT_NEAR(streamed->frames(), whole->frames(), 2) << "the length the file states";
    }
}

TEST_F(FfmpegAudioClipLoaderTest, AStreamedClipLoopsWithoutAGapAndEachPlayStartsAfresh) {
    const fs::path wav = dir_ / "loop.wav";
    // The 5 extra frames keep the loop point off a round block boundary, so a block must join the
    // end of one pass to the start of the next.
    const std::int64_t length = 48000 * kStreamFromSeconds + 5;
    writeWav(wav, WavFormat::S16, 2, 48000, length);
    FfmpegAudioClipLoader loader;
    auto clip = loader.load(wav.string());
    auto whole = FfmpegAudioClipLoader::decodeFile(wav.string());
    ASSERT_TRUE(clip && whole);
    ASSERT_TRUE(clip->isStreamed());

    AudioMixer mixer(AudioMixerOptions{1000});
    std::vector<float> heard;
    mixer.addTap(
        [&](const float* s, int n, std::int64_t) { heard.insert(heard.end(), s, s + n * 2); });
    Voice& voice = *mixer.voice(mixer.createVoice("music"));
    voice.setClip(clip);
    voice.setLoop(true);
    voice.play();
    mixer.mix(length * 2 + 300);  // twice round, into the third pass
    voice.play();                 // from the top again
    mixer.mix(100);
    ASSERT_EQ(static_cast<std::int64_t>(heard.size()), (length * 2 + 400) * 2);
    // Maps a heard frame to its place in the clip. Frame length * 2 + 299 is frame 299 of the
    // third pass; the next one, after the second play(), is frame 0 again. Only the left channel
    // is compared.
    auto expected = [&](std::int64_t frame) {
        const std::int64_t f = frame < length * 2 + 300 ? frame % length : frame - length * 2 - 300;
        return whole->samples()[f * 2];
    };
    for (std::int64_t f = 0; f < length * 2 + 400; ++f) {
        // The limiter bends loud sums only; these tones stay below its knee.
        ASSERT_EQ(heard[static_cast<std::size_t>(f) * 2], expected(f)) << "frame " << f;
    }
}

TEST_F(FfmpegAudioClipLoaderTest, AStreamedFileGoneBeforeItPlaysIsLoggedAndSilent) {
    const fs::path wav = dir_ / "gone.wav";
    // A clip of exactly kStreamFromSeconds is already streamed.
    writeWav(wav, WavFormat::S16, 2, 48000, 48000 * kStreamFromSeconds);
    FfmpegAudioClipLoader loader;
    auto clip = loader.load(wav.string());
    ASSERT_TRUE(clip && clip->isStreamed());
    // Loading succeeded, so the failure can only show when play() opens the file again. The voice
    // must then stay stopped and mixing must still work.
    fs::remove(wav);

    AudioMixer mixer;
    Voice& voice = *mixer.voice(mixer.createVoice("music"));
    voice.setClip(clip);
    const std::size_t from = Log::current().size();
    voice.play();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(Log::current().contains("AudioClip: cannot load '" + wav.string() + "'", from));
    mixer.mix(4800);  // nothing to hear, nothing to fail
}

}  // namespace
}  // namespace bc
