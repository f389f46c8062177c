// The previews are real PNG files: libpng reads back the palette and every index.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "art_fixture.h"
#include "png_writer.h"

namespace art_test {
namespace {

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
    std::vector<uint8_t> map(PNG_IMAGE_COLORMAP_SIZE(image));
    d.indices.resize(PNG_IMAGE_SIZE(image));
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
            std::size_t idx = bin[768 + k];
            EXPECT_EQ(got.r, bin[3 * idx]) << name << " pixel " << k;
            EXPECT_EQ(got.g, bin[3 * idx + 1]);
            EXPECT_EQ(got.b, bin[3 * idx + 2]);
        }
    }
}

TEST(PngWriter, CompressesRepeatsAndKeepsOddSizes) {
    // Long runs, matches far back, and a picture one pixel wide.
    art::IndexedImage img = art::make_indexed(1, 70000);
    for (int y = 0; y < img.height; ++y) art::at(img, 0, y) = static_cast<uint8_t>((y / 300) % 3 == 0 ? y % 7 : 200);
    art::Palette pal;
    for (int i = 0; i < 256; ++i) pal.entries[static_cast<std::size_t>(i)] = {i, 255 - i, i / 2};
    std::vector<uint8_t> png = art::encode_png(img, pal);
    EXPECT_LT(png.size(), 70000u);
    Decoded d = decode(png);
    ASSERT_EQ(d.height, 70000);
    for (int y = 0; y < img.height; ++y) {
        const art::Rgb& got = d.palette[d.indices[static_cast<std::size_t>(y)]];
        ASSERT_EQ(got.r, art::at(img, 0, y)) << "row " << y;
    }
}

}  // namespace
}  // namespace art_test
