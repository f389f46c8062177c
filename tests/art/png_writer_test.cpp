// The previews are real PNG files: libpng reads back the palette and every
// index, and nothing in them depends on when they were made.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "art_fixture.h"
#include "png_writer.h"

namespace art_test {
namespace {

// Reads generated preview files in two ways: decode() runs one through libpng's simplified read
// API into size, indices and palette, and the chunk test walks the raw bytes itself. Both tests
// take their input from generated(), keyed by file name. A failed read comes back as a 0 by 0
// picture with no palette, so a caller has to check the size before it looks up a pixel.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<art::Rgb> palette;
};

Decoded decode(const std::vector<uint8_t>& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return d;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // The format has to be set first: both size macros work from image.format, here 3 bytes per
    // palette entry and 1 byte per pixel.
    std::vector<uint8_t> map(PNG_IMAGE_COLORMAP_SIZE(image));
    d.indices.resize(PNG_IMAGE_SIZE(image));
    // A fresh Decoded goes back because d.indices has been resized by now and would look like a
    // picture.
    if (!png_image_finish_read(&image, nullptr, d.indices.data(), 0, map.data())) return Decoded{};
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < map.size(); i += 3) d.palette.push_back({map[i], map[i + 1], map[i + 2]});
    return d;
}

TEST(PngWriter, SkinPreviewsDecodeToTheSkinItself) {
    for (const char* name : {"skin_grunge", "skin_carbon"}) {
        const std::vector<uint8_t>& bin = generated().at(std::string(name) + ".bin");
        Decoded d = decode(generated().at(std::string(name) + ".png"));
        ASSERT_EQ(d.width, 800) << name;
        ASSERT_EQ(d.height, 600);
        // libpng may reorder a colour map, so compare colours, not indices
        for (std::size_t k = 0; k < 800u * 600u; k += 97) {
            const art::Rgb& got = d.palette[d.indices[k]];
            // A .bin skin is 256 RGB triples, 768 bytes, and then one index byte per pixel.
            std::size_t idx = bin[768 + k];
            EXPECT_EQ(got.r, bin[3 * idx]) << name << " pixel " << k;
            EXPECT_EQ(got.g, bin[3 * idx + 1]);
            EXPECT_EQ(got.b, bin[3 * idx + 2]);
        }
    }
}

TEST(PngWriter, PreviewsCarryNoChunkThatCouldChangeBetweenRuns) {
    // Only the picture itself: no time stamp, text or gamma chunk.
    for (const auto& [name, bytes] : generated()) {
        // Without the length test, size() - 4 would wrap for a short name and compare() would
        // throw.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        std::vector<std::string> chunks;
        // The first chunk follows the 8-byte PNG signature.
        for (std::size_t pos = 8; pos + 8 <= bytes.size();) {
            std::size_t length = (std::size_t{bytes[pos]} << 24) | (std::size_t{bytes[pos + 1]} << 16) |
                                 (std::size_t{bytes[pos + 2]} << 8) | bytes[pos + 3];
            std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(pos) + 4,
                             bytes.begin() + static_cast<std::ptrdiff_t>(pos) + 8);
            // Runs of one type count once, since an encoder may split the picture over several
            // IDAT chunks.
            if (chunks.empty() || chunks.back() != type) chunks.push_back(type);
            // 12 is the length, type and CRC fields of 4 bytes each; IHDR, with 13 bytes of data,
            // puts the next chunk at 8 + 25 = 33.
            pos += 12 + length;
        }
        EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"})) << name;
    }
}

}  // namespace
}  // namespace art_test
