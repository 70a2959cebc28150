/*
 * Supplies the media tests with known input and measures what comes out. drawScene and toneSample
 * depend only on their arguments, so a test can compute the values it should find later. probe
 * takes stream facts from ffprobe's JSON through runProgram, while decodeBack decodes the frames
 * itself and reduces them to brightness, square position and sound onset. Both drawScene and
 * decodeBack use the square's constants, so the drawn square and the measured row move together.
 */
#include "MediaTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace bc::test {

namespace fs = std::filesystem;

std::string runProgram(const std::vector<std::string>& argv, int* status) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers that
        // fork copied from the parent.
        _exit(127);
    }
    // The parent has to drop its own write end, or read would never report end of file.
    close(pipeFds[1]);
    std::string out;
    char buffer[65536];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
    close(pipeFds[0]);
    int st = 0;
    // Waiting comes after reading to the end: a child that fills the pipe blocks until someone
    // reads, so waiting first could hang both.
    waitpid(pid, &st, 0);
    // A child killed by a signal gives -1, which no normal exit status (0 to 255) can equal.
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

bool drainUntil(MainThreadQueue& queue, const std::function<bool()>& done,
                std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Draining before the check lets `done` see the effects of the work just run, and means
        // both happen at least once even with a zero timeout.
        queue.drain([](const std::function<void()>& fn) { fn(); });
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void drainAll(MainThreadQueue& queue) {
    // Does not wait for work that other threads have yet to post.
    queue.drain([](const std::function<void()>& fn) { fn(); });
}

void drawScene(std::vector<std::uint8_t>& rgba, int width, int height, int frame, bool marker) {
    // Rows are packed with no padding, four bytes a pixel. The cast makes the product a size_t
    // rather than an int.
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Both ranges are half open: at frame 10 the square covers columns 50 to 89 and rows
            // 300 to 339.
            bool square = x >= squareX(frame) && x < squareX(frame) + kSquareSide &&
                          y >= kSquareY && y < kSquareY + kSquareSide;
            if (marker) {
                p[0] = p[1] = p[2] = 255;
            } else if (square) {
                // This yellow is far brighter than the background, which lets decodeBack pick the
                // square out by luma alone.
                p[0] = 255, p[1] = 230, p[2] = 40;
            } else {
                // Blue climbs from 60 in the top row to at most 99 at the bottom, so the
                // background stays dark.
                p[0] = 20, p[1] = 30, p[2] = static_cast<std::uint8_t>(60 + (y * 40) / height);
            }
            p[3] = 255;
        }
    }
}

float toneSample(std::int64_t sampleIndex, int sampleRate, double onsetSeconds) {
    double t = static_cast<double>(sampleIndex) / sampleRate;
    if (t < onsetSeconds) return 0.0f;
    // The phase counts from the onset, so the tone starts at zero without a jump. At 48000 Hz with
    // onset 0.5, sample 24000 is 0 and sample 24012, a quarter cycle on, is the 0.5 peak.
    return static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * (t - onsetSeconds)));
}

Probe probe(const fs::path& file) {
    int status = 0;
    std::string text = runProgram({"ffprobe", "-v", "error", "-count_packets", "-show_streams",
                                   "-show_format", "-of", "json", file.string()},
                                  &status);
    if (status != 0) throw std::runtime_error("ffprobe failed on " + file.string());
    auto doc = nlohmann::json::parse(text);
    Probe p;
    for (const auto& s : doc["streams"]) {
        if (s["codec_type"] == "video") {
            p.videoCodec = s.value("codec_name", "");
            p.pixelFormat = s.value("pix_fmt", "");
            p.width = s.value("width", 0);
            p.height = s.value("height", 0);
            p.frameRate = s.value("avg_frame_rate", "");
            // Filled in by ffprobe because of -count_packets, so this counts packets, not decoded
            // pictures. ffprobe writes it as a JSON string, unlike width and height.
            p.videoFrames = std::stol(s.value("nb_read_packets", "0"));
        } else if (s["codec_type"] == "audio") {
            p.audioCodec = s.value("codec_name", "");
            p.audioProfile = s.value("profile", "");
            p.sampleRate = std::stoi(s.value("sample_rate", "0"));
            p.channels = s.value("channels", 0);
        }
    }
    p.duration = std::stod(doc["format"].value("duration", "0"));

    std::string packets =
        runProgram({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                    "packet=pts_time,flags", "-of", "json", file.string()});
    const auto packetDoc = nlohmann::json::parse(packets);
    for (const auto& pkt : packetDoc["packets"]) {
        if (pkt.value("flags", "").find('K') != std::string::npos)
            p.keyframeTimes.push_back(std::stod(pkt.value("pts_time", "0")));
    }
    // Packets are listed in file order, which can differ from presentation order.
    std::sort(p.keyframeTimes.begin(), p.keyframeTimes.end());
    return p;
}

Decoded decodeBack(const fs::path& file) {
    Decoded out;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot open " + file.string());
    avformat_find_stream_info(input, nullptr);
    AVCodecContext* decoders[8] = {};
    for (unsigned i = 0; i < input->nb_streams && i < 8; ++i) {
        const AVCodec* codec = avcodec_find_decoder(input->streams[i]->codecpar->codec_id);
        decoders[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoders[i], input->streams[i]->codecpar);
        avcodec_open2(decoders[i], codec, nullptr);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double soundEnd = 0;

    // Empties the decoder of the frames it has ready, since one packet may yield none or several.
    // The single `frame` is reused, so everything needed is measured before the next receive.
    auto take = [&](unsigned index) {
        AVCodecContext* dec = decoders[index];
        double tb = av_q2d(input->streams[index]->time_base);
        while (avcodec_receive_frame(dec, frame) == 0) {
            double t = static_cast<double>(frame->best_effort_timestamp) * tb;
            if (dec->codec_type == AVMEDIA_TYPE_VIDEO) {
                DecodedPicture pic{t, 0, -1};
                // Plane 0 is read as 8-bit luma, as in planar YUV. Rows lie linesize bytes apart,
                // which may be more than the width.
                double sum = 0;
                for (int y = 0; y < frame->height; ++y)
                    for (int x = 0; x < frame->width; ++x)
                        sum += frame->data[0][y * frame->linesize[0] + x];
                pic.meanLuma = sum / (frame->width * frame->height);
                int row = kSquareY + kSquareSide / 2;
                double weight = 0, moment = 0;
                if (row < frame->height) {
                    for (int x = 0; x < frame->width; ++x) {
                        if (frame->data[0][row * frame->linesize[0] + x] > 150) {
                            weight += 1;
                            // Adding 0.5 uses pixel centres: at frame 0, columns 20 to 59 average
                            // to 40, exactly squareX(0) + 20. A marker picture gives half the
                            // width instead, so meanLuma tells it apart.
                            moment += x + 0.5;
                        }
                    }
                }
                if (weight > 0) pic.squareCenterX = moment / weight;
                out.pictures.push_back(pic);
            } else if (dec->codec_type == AVMEDIA_TYPE_AUDIO) {
                // Reads the first plane as floats, which suits planar float output such as
                // FFmpeg's AAC decoder gives.
                const float* left = reinterpret_cast<const float*>(frame->extended_data[0]);
                // Once the onset is set, this condition skips the search in later frames. The 0.5
                // tone crosses 0.1 about 32 microseconds after it starts.
                for (int i = 0; i < frame->nb_samples && out.soundOnset < 0; ++i) {
                    if (std::fabs(left[i]) >= 0.1f)
                        out.soundOnset = t + double(i) / frame->sample_rate;
                }
                soundEnd = std::max(soundEnd, t + double(frame->nb_samples) / frame->sample_rate);
            }
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        unsigned index = static_cast<unsigned>(packet->stream_index);
        if (index < 8 && decoders[index]) {
            avcodec_send_packet(decoders[index], packet);
            take(index);
        }
        av_packet_unref(packet);
    }
    for (unsigned i = 0; i < input->nb_streams && i < 8; ++i) {
        // A null packet starts the flush. Decoders hold frames back for reordering, so the last
        // pictures would be lost without it.
        avcodec_send_packet(decoders[i], nullptr);
        take(i);
        avcodec_free_context(&decoders[i]);
    }
    out.soundSeconds = soundEnd;
    std::sort(out.pictures.begin(), out.pictures.end(),
              [](const DecodedPicture& a, const DecodedPicture& b) { return a.time < b.time; });
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&input);
    return out;
}

}  // namespace bc::test
