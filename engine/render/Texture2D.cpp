/*
 * Recognises a picture by its leading bytes, decodes it with libpng or libjpeg to four bytes per
 * pixel, and wraps textures as sprites. DecodePicture checks the byte count and picks the decoder.
 * Each decoder reads the header first and tests the dimensions before it allocates pixels. Refused
 * input comes back as null.
 */
#include "engine/render/Texture2D.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite without a texture counts as alive; one whose texture was destroyed does not.
bool IsAlive(const std::shared_ptr<ui::Sprite>& s) { return s && (!s->texture || s->texture->IsAlive()); }

std::shared_ptr<ui::Sprite> CreateSprite(std::shared_ptr<Texture2D> texture, Vector2 pivot) {
    if (!IsAlive(texture)) return nullptr;
    auto sprite = std::make_shared<ui::Sprite>();
    // The size has to be read before the move below empties the pointer.
    sprite->size = Vector2{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    return sprite;
}

namespace {

bool WithinLimits(uint64_t w, uint64_t h) {
    // Both limits are inclusive: 8192 x 8192 passes and takes 256 MiB of pixels, while 8193 on
    // either side is refused, as is 0.
    return w > 0 && h > 0 && w <= uint64_t(PictureLimits::kMaxDimension) && h <= uint64_t(PictureLimits::kMaxDimension);
}

std::shared_ptr<Texture2D> DecodePng(std::string_view bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    if (!WithinLimits(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    auto tex = std::make_shared<Texture2D>(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    // A row stride of 0 tells libpng that rows are tightly packed, which is how Texture2D lays
    // them out.
    if (!png_image_finish_read(&image, nullptr, tex->pixels().data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return tex;
}

// mgr must stay the first member: libjpeg hands back only a pointer to it, which OnJpegError casts
// to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// DecodeJpeg.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void OnJpegMessage(j_common_ptr) {}

std::shared_ptr<Texture2D> DecodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = OnJpegMessage;
    // Locals changed after setjmp are volatile or set before it.
    std::shared_ptr<Texture2D> tex;
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !WithinLimits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Asking for RGB fixes a row at three bytes per pixel, on which the size of row and the copy
    // loop rely.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    tex = std::make_shared<Texture2D>(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
    row.resize(size_t(info.output_width) * 3);
    // A truncated stream is padded by the library with a warning; count rows and stop on error.
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const JDIMENSION y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint8_t* dst = tex->pixels().data() + size_t(y) * size_t(info.output_width) * 4;
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    // Any warning the library has counted by now discards the whole picture, not only one about a
    // stream cut short.
    const bool truncated = info.err->num_warnings > 0;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (truncated) return nullptr;
    return tex;
}

}  // namespace

std::shared_ptr<Texture2D> DecodePicture(std::string_view bytes) {
    // At least 8 bytes are needed for the signature comparison below to stay inside the input.
    if (bytes.size() < 8 || static_cast<int64_t>(bytes.size()) > PictureLimits::kMaxBytes) return nullptr;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(bytes.data(), kPng, 8) == 0) return DecodePng(bytes);
    if (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8) return DecodeJpeg(bytes);
    return nullptr;
}

}  // namespace engine
