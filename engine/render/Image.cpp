/*
 * Turns PNG and JPEG bytes into RGBA8 pixels through libpng's simplified API and libjpeg, and
 * writes such pixels out as PNG. decodeImage checks the header first, picks the decoder from the
 * kind it states, then requires the decoded size to match it. A decoder that fails may leave its
 * output partly filled, which decodeImage clears.
 */
#include "engine/render/Image.h"

#include "engine/render/ImageHeader.h"

#include <png.h>
// jpeglib.h expects size_t and FILE to be declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace eng {

namespace {

bool decodePng(const uint8_t* data, size_t size, DecodedImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    // The file's own format has to be read before the next line overwrites it with the wanted
    // output layout.
    out.opaque = !(image.format & PNG_FORMAT_FLAG_ALPHA); // tRNS counts as alpha here too
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format just set: 100 by 50 pixels need 100 * 50 * 4 = 20000 bytes.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return true;
}

// The manager must stay the first member, since jpegFailed casts libjpeg's pointer to it back to
// the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, and its default ends the process. This jumps back to
// decodeJpeg's setjmp instead.
void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {} // warnings (a cut-short file, ...) end in an error or pass

bool decodeJpeg(const uint8_t* data, size_t size, DecodedImage& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &jpegFailed;
    error.manager.emit_message = &jpegQuiet;
    // Nothing with a destructor lives between here and a longjmp back.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Must sit between reading the header, which sets a default colour space, and starting the
    // decoder, which fixes the output layout.
    info.out_color_space = JCS_EXT_RGBA; // straight into the texture's layout, alpha 255
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    out.rgba.resize(stride * info.output_height);
    // libjpeg advances output_scanline as it delivers rows, so each pass computes the next row's
    // address from it.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.opaque = true;
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool decodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
    if (!data || size == 0)
        return false;
    // The decoder would size its buffer from the header's claim: refuse oversized (or unknown)
    // images before it runs.
    if (!imageHeaderAcceptable(data, size))
        return false;
    ImageHeader header;
    readImageHeader(data, size, header);
    const bool ok = header.kind == ImageKind::Png ? decodePng(data, size, out) : decodeJpeg(data, size, out);
    // A size that differs from the header counts as failure, and the reset keeps partial pixels
    // from reaching the caller.
    if (!ok || out.width != header.width || out.height != header.height) {
        out = DecodedImage();
        return false;
    }
    return true;
}

// Rows must be tightly packed, width * 4 bytes each with the top row first: the stride of 0 passed
// below tells libpng so.
bool writePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

} // namespace eng
