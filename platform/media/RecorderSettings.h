#pragma once
// How the FFmpeg recorder works, with every default written once here. The
// recording's size, rates and bitrate come from the caller of create().

#include <filesystem>
#include <string>

namespace bc {

enum class RecorderPacing {
    // A person is watching: the producer never waits longer than one frame; when
    // the encoder falls behind, frames are dropped (and logged), memory stays bounded.
    RealTime,
    // Headless on the simulated clock: the producer waits for the encoder, so no
    // frame is ever dropped.
    Simulated,
};

struct RecorderSettings {
    // Where finished recordings go (the app's data folder); made when missing.
    std::filesystem::path outputFolder;
    // Finished files are named <stem>-<date>-<time>.mp4 (with -2, -3 ... when taken).
    std::string fileStem = "bailacaras";
    RecorderPacing pacing = RecorderPacing::RealTime;

    // x264 preset. Measured on a 33 s 540x960 dance at 5.9 Mbit/s on two cores,
    // rendering included (bench/capture): ultrafast 3.1 s, superfast 5.3 s; the
    // encoder alone (bench/media): ultrafast 2.9 s, superfast 3.5 s, veryfast 4.8 s,
    // all of the same SSIM at this bitrate. Only ultrafast records a dance at
    // 8x real time on two cores, so it is the default; superfast's files are a
    // quarter smaller.
    std::string preset = "ultrafast";
    // x264 threads, set explicitly (x264's own count is 1.5 × every core). More
    // than two gained nothing in the measurements, even with fifteen cores.
    int encoderThreads = 2;
    int audioBitrate = 128000;

    // Picture buffers between the producer and the encoder (each one frame of RGBA).
    int frameBuffers = 6;
    // Sound queued for the encoder, at most; beyond it real-time sound is dropped.
    double maxQueuedAudioSeconds = 2.0;
};

}  // namespace bc
