/*
 * Reports a run's progress on stderr: a bar redrawn in place on a terminal, plain lines elsewhere.
 * An open bar has no newline yet, so step closes it before printing, and endBar does nothing when
 * none is open.
 */
#include "hosts/cli/RenderProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bc {

RenderProgress::RenderProgress() : terminal_(isatty(STDERR_FILENO) == 1) {}

void RenderProgress::step(const std::string& name) {
    endBar();
    std::fprintf(stderr, "render: %s\n", name.c_str());
}

void RenderProgress::advance(double fraction, const std::string& text) {
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
    if (percent == lastPercent_ && text == lastText_) return;
    // Integer division makes 19 to 20 a new tenth but not 20 to 29, which keeps redirected output
    // short.
    const bool newTenth = percent / 10 != lastPercent_ / 10;
    lastPercent_ = percent;
    lastText_ = text;
    if (terminal_) {
        constexpr int kWidth = 30;
        const int full = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%% %s", std::string(full, '#').c_str(),
                     std::string(kWidth - full, '.').c_str(), percent, text.c_str());
        // The line has no newline, so it is flushed explicitly.
        std::fflush(stderr);
        barShown_ = true;
    } else if (newTenth) {
        std::fprintf(stderr, "render: %3d%% %s\n", percent, text.c_str());
    }
}

void RenderProgress::endBar() {
    if (barShown_) std::fputc('\n', stderr);
    barShown_ = false;
}

}  // namespace bc
