/*
 * Encodes pictures as PNG files held in memory. Both encoders prepare tightly packed rows and pass
 * them to one shared writer, which drives libpng and collects its output through a callback. A
 * libpng error jumps back into that writer, which frees its structures and returns false; the
 * encoders turn that into a std::runtime_error.
 */
#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <stdexcept>

namespace art {
namespace {

// libpng hands over the file in pieces, in order; the io pointer is the vector given to
// png_set_write_fn.
void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Does nothing, as the bytes are already in memory, but must be passed: given a null flush
// function, libpng may fall back on its own, which expects a FILE.
void flush(png_structp) {}

// Writes the rows (palette indices with colours, else RGB triples); false if
// libpng gave up (it only can for lack of memory).
bool write_png(std::vector<uint8_t>& out, int width, int height, const uint8_t* rows, const png_color* colours) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 at first; a later libpng error lands here again with a non-zero value. It
    // has to precede the calls below, which report errors by that jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append, flush);
    // Every setting that shapes the bytes is fixed here, none is left to the
    // library's defaults; no time chunk is written.
    png_set_compression_level(png, 9);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_compression_mem_level(png, 8);
    png_set_compression_window_bits(png, 15);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colours ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    // The palette has to be set before png_write_info, which writes it out. All 256 entries go in,
    // so any pixel byte is a valid index.
    if (colours) png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    // Rows have no padding: a picture 800 pixels wide takes 800 bytes a row with a palette and
    // 2400 without.
    const std::size_t stride = static_cast<std::size_t>(width) * (colours ? 1 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<std::size_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> encode_png(const IndexedImage& image, const Palette& palette) {
    png_color colours[256];
    for (std::size_t i = 0; i < 256; ++i)
        colours[i] = {static_cast<png_byte>(palette.entries[i].r), static_cast<png_byte>(palette.entries[i].g),
                      static_cast<png_byte>(palette.entries[i].b)};
    std::vector<uint8_t> out;
    if (!write_png(out, image.width, image.height, image.pixels.data(), colours))
        throw std::runtime_error("libpng could not write a preview");
    return out;
}

std::vector<uint8_t> encode_png_rgb(int width, int height, const uint32_t* pixels) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    // Red, green, blue order whatever the machine's byte order: 0x00FF8040 gives FF, 80, 40, and
    // the top byte is dropped.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        for (int shift : {16, 8, 0}) rgb.push_back(static_cast<uint8_t>(pixels[i] >> shift));
    std::vector<uint8_t> out;
    if (!write_png(out, width, height, rgb.data(), nullptr))
        throw std::runtime_error("libpng could not write a picture");
    return out;
}

}  // namespace art
