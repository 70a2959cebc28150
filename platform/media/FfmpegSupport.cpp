/*
 * Turns FFmpeg error codes into text, with the bare number as a fallback, and lowers FFmpeg's
 * process-wide log level at most once.
 */
#include "platform/media/FfmpegSupport.h"

#include <mutex>

namespace bc::ffmpeg {

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

void quietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        // AV_LOG_INFO is FFmpeg's default, so another level counts as someone's choice and stays.
        if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_ERROR);
    });
}

}  // namespace bc::ffmpeg
