/*
 * Encodes samples with libvorbis and wraps the packets in Ogg pages. WriteOggFile sends the three
 * header packets first, then feeds the samples in chunks and drains each finished block through
 * the bitrate manager into the stream, while WritePages moves pages to the file. A failed write
 * clears the ok flag, which ends the feeding but still lets the cleanup run.
 */
#include "support/OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace quill {

namespace {

bool WritePages(ogg_stream_state& stream, std::FILE* out, bool flush) {
    ogg_page page;
    // Pageout gives a page only once enough data has gathered; flush also forces out a partly
    // filled one.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) !=
                static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

} // namespace

bool WriteOggFile(const std::filesystem::path& file, std::span<const float> mono, int sampleRate) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at variable bitrate, quality 0.4. If the encoder refuses the settings, the
    // stream states are never set up, so their cleanup stays inside the block below.
    bool ok = vorbis_encode_init_vbr(&info, 1, sampleRate, 0.4f) == 0;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    if (ok) {
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 1);
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        // The flush ends the page after the headers, as Vorbis requires audio to begin on a fresh
        // page.
        ok = WritePages(stream, out, true);
        constexpr size_t Chunk = 1024;
        for (size_t at = 0; ok;) {
            // For 2500 samples the counts are 1024, 1024, 452 and 0. The last round, with 0, still
            // drains the blocks the encoder held back.
            const size_t count = at < mono.size() ? std::min(Chunk, mono.size() - at) : 0;
            if (count > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
                std::copy_n(mono.data() + at, count, buffer[0]);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count)); // 0 marks the end
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                    ogg_stream_packetin(&stream, &packet);
                    ok = ok && WritePages(stream, out, false);
                }
            }
            at += count;
            if (count == 0)
                break;
        }
        ok = ok && WritePages(stream, out, true);
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose comes first in the test so that the file is closed even after a failure; it also
    // reports buffered bytes that could not be written.
    return std::fclose(out) == 0 && ok;
}

} // namespace quill
