/*
 * Measures gated loudness and brings a track to a target level while a limiter holds its peaks
 * down. normalise() measures first, derives one gain for the whole track, then builds a second,
 * per-sample gain in passes: need, look-ahead, release, smoothing. Each pass reads the one before
 * it, so their order matters. The audio is rewritten in place and measured again for the result.
 */
#include "tools/musicgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <vector>

namespace bc::music {

namespace {

// A second-order filter with a0 taken as 1. z1 and z2 carry state between samples, so each channel
// and each stage needs its own instance, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double step(double x) {
        const double y = b0 * x + z1;
        // z1 must be updated first, as it needs z2 from the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The K-weighting of BS.1770 at 48 kHz: a high shelf, then a high pass.
std::vector<double> kWeightedSquares(const std::vector<float>& samples) {
    Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                 0.73248077421585};
    Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = highPass.step(shelf.step(samples[i]));
        out[i] = y * y;
    }
    return out;
}

double toLufs(double meanSquare) {
    return -0.691 + 10.0 * std::log10(meanSquare);
}

}  // namespace

double integratedLoudness(const Audio& audio) {
    // Blocks last 400 ms and start every 100 ms: at 48 kHz, 19200 frames with a hop of 4800.
    // Shorter audio counts as silence.
    const std::size_t block = static_cast<std::size_t>(audio.sampleRate) * 4 / 10;
    const std::size_t hop = block / 4;
    if (audio.frames() < block || block == 0) return kSilenceLufs;
    const std::vector<double> l = kWeightedSquares(audio.left);
    const std::vector<double> r = kWeightedSquares(audio.right);
    // Running sums of both channels' energy make each overlapping block one subtraction instead of
    // a fresh sum.
    std::vector<double> prefix(l.size() + 1, 0.0);
    for (std::size_t i = 0; i < l.size(); ++i) prefix[i + 1] = prefix[i] + l[i] + r[i];

    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= l.size(); start += hop) {
        const double ms = (prefix[start + block] - prefix[start]) / static_cast<double>(block);
        // Testing ms > 0 first keeps the logarithm away from zero.
        if (ms > 0 && toLufs(ms) > kSilenceLufs) blocks.push_back(ms);
    }
    if (blocks.empty()) return kSilenceLufs;
    double sum = 0;
    for (double ms : blocks) sum += ms;
    // The mean is taken over energy, not decibels. Equal numbers of blocks at -20 and -40 average
    // about -23, so the gate is -33 and only the -20 blocks count.
    const double relativeGate = toLufs(sum / static_cast<double>(blocks.size())) - 10.0;
    double gatedSum = 0;
    std::size_t gated = 0;
    for (double ms : blocks) {
        if (toLufs(ms) > relativeGate) {
            gatedSum += ms;
            ++gated;
        }
    }
    return gated ? toLufs(gatedSum / static_cast<double>(gated)) : kSilenceLufs;
}

float samplePeak(const Audio& audio) {
    float peak = 0;
    for (float s : audio.left) peak = std::max(peak, std::abs(s));
    for (float s : audio.right) peak = std::max(peak, std::abs(s));
    return peak;
}

NormalisationResult normalise(Audio& audio, const Normalisation& how) {
    if (audio.left.size() != audio.right.size())
        throw std::invalid_argument("normalise needs two channels of one length");
    NormalisationResult result;
    result.lufsBefore = integratedLoudness(audio);
    // Silence is returned unchanged, which also means n is not zero in the code below.
    if (result.lufsBefore <= kSilenceLufs) return result;
    result.gainDb = how.targetLufs - result.lufsBefore;
    // A gain of 6 dB becomes a factor of about 2.
    const float gain = static_cast<float>(std::pow(10.0, result.gainDb / 20.0));

    // Gain each sample may take so it stays under the ceiling.
    const std::size_t n = audio.frames();
    const std::size_t look = static_cast<std::size_t>(audio.sampleRate) / 200;  // 5 ms
    const std::size_t settle = static_cast<std::size_t>(audio.sampleRate);      // release room
    // A loop is padded with its own other end, so gain moves across the seam too.
    const std::size_t pad = how.loops ? std::min(n, look + settle) : 0;
    const std::size_t m = n + 2 * pad;
    auto source = [&](std::size_t i) -> std::size_t {
        if (!how.loops) return i;
        // Maps a padded index to a frame of the loop; adding n first keeps the unsigned
        // subtraction from wrapping. Index 0 reads the frame `pad` before the end, and index `pad`
        // reads frame 0.
        return (i + n - pad % n) % n;
    };
    std::vector<float> need(m);
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t s = source(i);
        const float peak = gain * std::max(std::abs(audio.left[s]), std::abs(audio.right[s]));
        // A peak of 1.2 under a ceiling of 0.9 needs a gain of 0.75.
        need[i] =
            peak > static_cast<float>(how.ceiling) ? static_cast<float>(how.ceiling) / peak : 1.0f;
    }
    // Look ahead: the least need over the next `look` samples (a monotone deque).
    std::vector<float> ahead(m);
    // Holds indices with the smallest need at the front; entries behind a smaller or equal
    // newcomer can no longer be the minimum and are dropped.
    std::deque<std::size_t> window;
    for (std::size_t i = m; i-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() > i + look) window.pop_front();
        ahead[i] = need[window.front()];
    }
    // Release: gain climbs back over about 80 ms, never above what is needed.
    const float release = 1.0f - std::exp(-1.0f / (0.08f * static_cast<float>(audio.sampleRate)));
    float g = 1.0f;
    for (std::size_t i = 0; i < m; ++i) {
        // Drops take effect at once, while rises close only a small fraction of the gap to 1 per
        // sample.
        g = std::min(ahead[i], g + (1.0f - g) * release);
        ahead[i] = g;
    }
    // Smooth the attack with a moving average over the look-ahead: it only averages
    // gains that already respect the current sample's need.
    std::vector<float> smooth(m);
    double running = 0;
    for (std::size_t i = 0; i < m; ++i) {
        running += ahead[i];
        if (i >= look) running -= ahead[i - look];
        // The first samples divide by the shorter count so that the gain does not start too low.
        smooth[i] = static_cast<float>(running / static_cast<double>(std::min(i + 1, look)));
    }

    std::size_t limited = 0;
    std::vector<float> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Skipping `pad` entries reads gains that have already settled on the loop's tail.
        const float g2 = std::min(smooth[i + pad], 1.0f);
        if (g2 < 0.999f) ++limited;
        left[i] = audio.left[i] * gain * g2;
        right[i] = audio.right[i] * gain * g2;
    }
    audio.left = std::move(left);
    audio.right = std::move(right);
    result.limitedShare = static_cast<double>(limited) / static_cast<double>(n);
    // Limiting can pull the level below the target, so the outcome is measured rather than
    // assumed.
    result.lufsAfter = integratedLoudness(audio);
    result.peakAfter = samplePeak(audio);
    return result;
}

}  // namespace bc::music
