/*
 * Turns audio into loudness and brightness figures. rmsEnvelope works on the samples directly,
 * while spectralCentroids and energyAbove go through powerSpectrum, which tapers one block of 4096
 * mono samples and hands it to the in-place fft. The envelope and the centroids step by the same
 * window length, so entry n of one list starts at the same sample as entry n of the other. No
 * state is kept between calls.
 */
#include "tools/musicgen/TrackAnalysis.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace bc::music {

namespace {

constexpr std::size_t kFftSize = 4096;

// Radix-2 transform that overwrites its input. The length must be a power of two, since both loops
// work by halving and doubling.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order by counting j upwards from its top bit. With n = 8,
    // i = 1 gives j = 4 and i = 3 gives j = 6; the i < j test swaps each pair once instead of
    // swapping it back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Power spectrum of the mono mix from `start`, zero-padded past the end.
std::vector<double> powerSpectrum(const Audio& audio, std::size_t start) {
    std::vector<std::complex<double>> a(kFftSize);
    for (std::size_t i = 0; i < kFftSize && start + i < audio.frames(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(kFftSize - 1));
        a[i] = hann * 0.5 * (audio.left[start + i] + audio.right[start + i]);
    }
    fft(a);
    // The input is real, so the upper half of the spectrum mirrors the lower one and is dropped.
    std::vector<double> power(kFftSize / 2);
    for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]);
    return power;
}

}  // namespace

std::vector<double> rmsEnvelope(const Audio& audio, double windowSeconds) {
    const std::size_t window =
        std::max<std::size_t>(1, static_cast<std::size_t>(windowSeconds * audio.sampleRate));
    std::vector<double> out;
    for (std::size_t start = 0; start < audio.frames(); start += window) {
        const std::size_t end = std::min(audio.frames(), start + window);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            const double m = 0.5 * (audio.left[i] + audio.right[i]);
            sum += m * m;
        }
        // Divides by the real sample count, because the last window may be shorter than the
        // others.
        const double rms = std::sqrt(sum / static_cast<double>(end - start));
        // The threshold and the floor agree: an RMS of 1e-6 is exactly -120 dB, and log10 never
        // sees zero.
        out.push_back(rms > 1e-6 ? 20 * std::log10(rms) : -120.0);
    }
    return out;
}

std::vector<double> spectralCentroids(const Audio& audio, double windowSeconds) {
    const std::size_t window =
        std::max<std::size_t>(1, static_cast<std::size_t>(windowSeconds * audio.sampleRate));
    const double binHz = static_cast<double>(audio.sampleRate) / kFftSize;
    std::vector<double> out;
    for (std::size_t start = 0; start < audio.frames(); start += window) {
        const std::vector<double> power = powerSpectrum(audio, start);
        double weighted = 0, total = 0;
        // Bin 0 is skipped so that a constant offset does not pull the centroid down.
        for (std::size_t k = 1; k < power.size(); ++k) {
            weighted += power[k] * static_cast<double>(k) * binHz;
            total += power[k];
        }
        out.push_back(total > 1e-12 ? weighted / total : 0.0);
    }
    return out;
}

double energyAbove(const Audio& audio, double hertz) {
    // At 48 kHz a bin is 11.72 Hz wide, so a limit of 2000 Hz first counts bin 171, at about 2004
    // Hz.
    const double binHz = static_cast<double>(audio.sampleRate) / kFftSize;
    double above = 0, total = 0;
    // Takes whole blocks only: a remainder under 4096 samples is not counted, and audio shorter
    // than one block gives 0.
    for (std::size_t start = 0; start + kFftSize <= audio.frames(); start += kFftSize) {
        const std::vector<double> power = powerSpectrum(audio, start);
        for (std::size_t k = 1; k < power.size(); ++k) {
            total += power[k];
            if (static_cast<double>(k) * binHz >= hertz) above += power[k];
        }
    }
    return total > 0 ? above / total : 0.0;
}

}  // namespace bc::music
