/*
 * Encodes one buffer with LAME entirely in memory, then writes the finished bytes to disk in one
 * go. The order matters: parameters, encode, flush, fetch the tag, close the encoder. An encoder
 * failure returns before the output file is opened, so an existing file is left untouched.
 */
#include "Mp3Writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

namespace soundgen {

bool writeMp3(const Buffer& buffer, const std::string& path, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf)
        return false;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, buffer.stereo() ? 2 : 1);
    lame_set_mode(gf, buffer.stereo() ? JOINT_STEREO : MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0); // the tag frame must be the first bytes of the file
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }

    const int frames = buffer.frames();
    // Encode and flush share this space; one second of sound reserves 55125 + 7200 + 16384 = 78709
    // bytes.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * frames) + 7200 + 16384);
    const float* left = buffer.left().data();
    const float* right = buffer.stereo() ? buffer.right().data() : left;
    int written =
        lame_encode_buffer_ieee_float(gf, left, right, frames, out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        lame_close(gf);
        return false;
    }
    int tail = lame_encode_flush(gf, out.data() + written, static_cast<int>(out.size()) - written);
    if (tail < 0) {
        lame_close(gf);
        return false;
    }
    out.resize(static_cast<size_t>(written + tail));

    unsigned char tag[4096];
    // The tag is complete only after the flush and needs the encoder still open. It overwrites the
    // frame reserved at the start, so the length stays the same.
    size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof(tag));
    lame_close(gf);
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag, tag + tagSize, out.begin());

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose writes out buffered data and can fail too; calling it first closes the file even
    // after a short write.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace soundgen
