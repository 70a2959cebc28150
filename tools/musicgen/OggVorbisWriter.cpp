/*
 * Encodes stereo audio to an Ogg Vorbis file. The samples go through libvorbis in chunks, the
 * packets that come out are gathered into Ogg pages, and the pages are written to a temporary file
 * beside the target. That file is renamed over the target only when everything succeeded, so a
 * failed encoding leaves an existing target as it was.
 */
#include "tools/musicgen/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace bc::music {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Owns the libvorbis and libogg state of one encoding.
class Encoder {
  public:
    Encoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~Encoder() {
        // Torn down in reverse order of set-up, since the block refers to the dsp state and that
        // to info_. The flags cover a run that returned before these were initialised; the other
        // two are set up in the constructor.
        if (streamReady_) ogg_stream_clear(&stream_);
        if (blockReady_) vorbis_block_clear(&block_);
        if (dspReady_) vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    // The library structs hold raw pointers to memory they own, so a copy would free it twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool run(std::FILE* out, const Audio& audio, const VorbisSettings& s, std::string& error) {
        if (vorbis_encode_init_vbr(&info_, 2, audio.sampleRate, s.quality) != 0) {
            error = "the Vorbis encoder refuses these settings";
            return false;
        }
        for (const auto& [key, value] : s.comments)
            vorbis_comment_add_tag(&comment_, key.c_str(), value.c_str());
        vorbis_analysis_init(&dsp_, &info_);
        dspReady_ = true;
        vorbis_block_init(&dsp_, &block_);
        blockReady_ = true;
        ogg_stream_init(&stream_, s.serial);
        streamReady_ = true;

        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &codebooks);
        // Vorbis requires these three headers first and in this order. The tags must already be in
        // comment_ when they are built.
        ogg_stream_packetin(&stream_, &id);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        // Flushing forces out a page even when it isn't full, so that the audio starts on a fresh
        // page as the format demands.
        while (ogg_stream_flush(&stream_, &page) != 0)
            if (!writePage(out, page)) return fail(error);

        constexpr std::size_t kChunk = 4096;
        for (std::size_t at = 0; at < audio.frames(); at += kChunk) {
            // The last chunk may be shorter: 10000 frames go in as 4096, 4096 and 1808.
            const std::size_t n = std::min(kChunk, audio.frames() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(n));
            std::copy_n(audio.left.data() + at, n, buffer[0]);
            std::copy_n(audio.right.data() + at, n, buffer[1]);
            vorbis_analysis_wrote(&dsp_, static_cast<int>(n));
            if (!drain(out)) return fail(error);
        }
        // Zero samples mark the end, letting the encoder release its final blocks. The drain and
        // flush below must follow, or the tail would be lost.
        vorbis_analysis_wrote(&dsp_, 0);  // end of stream
        if (!drain(out)) return fail(error);
        while (ogg_stream_flush(&stream_, &page) != 0)
            if (!writePage(out, page)) return fail(error);
        return true;
    }

  private:
    static bool writePage(std::FILE* out, const ogg_page& page) {
        return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
                   static_cast<std::size_t>(page.header_len) &&
               std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
                   static_cast<std::size_t>(page.body_len);
    }
    static bool fail(std::string& error) {
        error = "cannot write the file";
        return false;
    }
    // Takes every block that is ready; samples short of a block wait inside the encoder. Only full
    // pages are written, and the rest stays in stream_ for a later call or the final flush.
    bool drain(std::FILE* out) {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    if (!writePage(out, page)) return false;
            }
        }
        return true;
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool dspReady_ = false, blockReady_ = false, streamReady_ = false;
};

}  // namespace

bool writeOggVorbis(const std::string& path, const Audio& audio, const VorbisSettings& settings,
                    std::string* error) {
    std::string problem;
    const std::string partial = path + ".part";
    bool ok = false;
    {
        // The inner scope closes the file before it is renamed or removed, which Windows may
        // refuse for an open file.
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(partial.c_str(), "wb"));
        if (!out) {
            problem = "cannot open " + partial + " for writing";
        } else {
            Encoder encoder;
            ok = encoder.run(out.get(), audio, settings, problem);
            // Buffered data may fail to reach the disk only now, and FileCloser ignores what
            // fclose returns, so the flush is checked here.
            if (ok && std::fflush(out.get()) != 0) ok = false, problem = "cannot write the file";
        }
    }
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(partial, path, ec);
        if (ec)
            ok = false, problem = "cannot move " + partial + " to " + path + ": " + ec.message();
    }
    if (!ok) {
        // The message was built earlier, so reusing ec loses nothing.
        std::filesystem::remove(partial, ec);
        if (error) *error = path + ": " + problem;
    }
    return ok;
}

}  // namespace bc::music
