// The icon: the committed source draws every size the desktop and the
// browser page take, each PNG exactly its grid scaled up whole; a bad source
// is refused with its place and what is wrong.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "icon.h"
#include "source_text.h"

namespace art_test {
namespace {

// A file that cannot be opened reads as empty text.
std::string committed_source() {
    std::ifstream in(std::string(VELDRANE_ART_SOURCES) + "/icon/veldrane.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The PNG's pixels as 0xRRGGBB, or nothing when libpng cannot read it.
std::vector<uint32_t> decode_rgb(const std::vector<uint8_t>& file, int& width, int& height) {
    // libpng's simplified reader needs the struct zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    // Must come after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. It asks libpng for three bytes per pixel whatever the
    // file stores.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Stride 0 means rows packed without padding, which the loop below relies on. On failure width
    // and height keep the caller's values, so the caller's size checks fail before it indexes the
    // empty result.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint32_t> out;
    // Each three bytes become one number: 0x12, 0x34, 0x56 give 0x123456.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    return out;
}

TEST(Icon, EverySizeIsTheGridScaledUpWhole) {
    const art::IconSource icon = art::parse_icon_source(committed_source(), "veldrane.txt");
    // hicolor's usual sizes, and 192 and 512 for the page's manifest
    for (const int size : {16, 32, 48, 64, 128, 192, 256, 512})
        EXPECT_NE(std::find(icon.sizes.begin(), icon.sizes.end(), size), icon.sizes.end()) << size;
    const std::vector<art::IconFile> files = art::icon_files(icon, "veldrane");
    // Files and sizes are matched by index below, so a differing count has to stop the test here.
    ASSERT_EQ(files.size(), icon.sizes.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
        const int size = icon.sizes[k];
        EXPECT_EQ(files[k].path, std::to_string(size) + "x" + std::to_string(size) + "/apps/veldrane.png");
        int width = 0, height = 0;
        const std::vector<uint32_t> rgb = decode_rgb(files[k].bytes, width, height);
        ASSERT_EQ(width, size);
        ASSERT_EQ(height, size);
        // Divides exactly, because the parser refuses a size that is not a multiple of the grid.
        // With a grid of 2 and size 4 the step is 2: x 0 and 1 read column 0, x 2 and 3 read
        // column 1.
        const int step = size / icon.grid;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const art::Rgb& c = icon.palette.entries[art::at(icon.pixels, x / step, y / step)];
                const uint32_t want = static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b);
                // ASSERT stops at the first wrong pixel; at size 512 an EXPECT could report 262144
                // of them.
                ASSERT_EQ(rgb[static_cast<std::size_t>(y * size + x)], want) << size << " at " << x << "," << y;
            }
    }
}

// Messages are compared whole, so wording and place both count. Places are line:column from 1: in
// "colour a 1 2 300" the 300 starts at column 14. Something the source lacks altogether is
// reported on the line after its last, as 3:1 for two lines without a grid.
TEST(Icon, BadSourcesAreRefusedWithTheirPlace) {
    const struct {
        std::string text, message;
    } cases[] = {
        {"colour a 1 2 300\nsizes 2\ngrid\naa\naa\n",
         "icon.txt:1:14: expected a whole number from 0 to 255, found '300'"},
        {"colour a 1 2 3\ncolour a 4 5 6\nsizes 2\ngrid\naa\naa\n", "icon.txt:2:8: colour 'a' is given twice"},
        {"colour ab 1 2 3\nsizes 2\ngrid\n", "icon.txt:1:8: a colour is named by one ASCII letter, not 'ab'"},
        {"colour a 1 2 3\nsizes 4 2\ngrid\naa\naa\n", "icon.txt:2:9: the sizes must rise, and 2 does not"},
        {"colour a 1 2 3\nsizes 2\nsize 4\ngrid\naa\naa\n",
         "icon.txt:3:1: expected colour, sizes or grid, found 'size'"},
        {"colour a 1 2 3\nsizes 2\ngrid\naa\nac\n", "icon.txt:5:2: 'c' is not a colour of this source"},
        {"colour a 1 2 3\nsizes 2\ngrid\naa\n", "icon.txt:5:1: the grid has 1 rows, not 2 as it is wide"},
        {"colour a 1 2 3\nsizes 2\ngrid\naa\naaa\n", "icon.txt:5:3: the row is longer than the grid's first, 2"},
        {"colour a 1 2 3\nsizes 2\ngrid\naa\na\n", "icon.txt:5:2: the row is shorter than the grid's first, 2"},
        {"colour a 1 2 3\nsizes 2\ngrid\naa\naa\nx\n", "icon.txt:6:1: nothing may follow the grid"},
        {"colour a 1 2 3\nsizes 3\ngrid\naa\naa\n", "icon.txt:2:1: size 3 is not a multiple of the grid's 2"},
        {"sizes 2\ngrid\naa\naa\n", "icon.txt:5:1: the source names no colour"},
        {"colour a 1 2 3\ngrid\naa\naa\n", "icon.txt:5:1: the source gives no sizes"},
        {"colour a 1 2 3\nsizes 2\n", "icon.txt:3:1: the source has no grid"},
    };
    for (const auto& c : cases) {
        // Stays empty when the parser takes the source, which then fails the comparison, as no
        // case expects an empty message. An exception of another type is not caught here and fails
        // the test.
        std::string message;
        try {
            art::parse_icon_source(c.text, "icon.txt");
        } catch (const art::SourceError& e) {
            message = e.what();
        }
        // EXPECT lets the remaining cases run, and the source text is printed to tell which one
        // failed.
        EXPECT_EQ(message, c.message) << c.text;
    }
}

}  // namespace
}  // namespace art_test
