#pragma once
// A small reader font for tests, laid out like the real one (2048 x 28, glyph
// c at columns 9 (c - 32) + 1 .. + 9, style 1 on rows 0..11, style 2 on rows
// 14..25), with shapes chosen so that misplaced reads show:
// - 'A' style 1: ink (index 1) on its top row and left column only;
//   'A' style 2: ink on its bottom row only;
// - '@' and 'B', the neighbours of 'A': solid ink of index 2;
// - the space and code 255: blank; every other code from 33: solid index 1.
#include <cstdint>
#include <vector>

#include "render/font.h"

namespace font_fixture {

constexpr uint32_t WHITE_INK = 0xFCFEFC;  // palette entry 1, (252, 254, 252)

inline void set_cell(std::vector<uint8_t>& image, int code, int style, int i, int j, uint8_t index) {
    const int row = (style == 1 ? 0 : 14) + i;
    image[static_cast<std::size_t>(row * FONT_WIDTH + 9 * (code - 32) + 1 + j)] = index;
}

inline std::vector<uint8_t> image() {
    std::vector<uint8_t> img(FONT_WIDTH * FONT_HEIGHT, 0);
    for (int code = 33; code < 255; ++code) {
        for (int style = 1; style <= 2; ++style) {
            for (int i = 0; i < 12; ++i) {
                for (int j = 0; j < 9; ++j) {
                    uint8_t index = code == '@' || code == 'B' ? 2 : 1;
                    if (code == 'A') index = (style == 1 ? i == 0 || j == 0 : i == 11) ? 1 : 0;
                    set_cell(img, code, style, i, j, index);
                }
            }
        }
    }
    return img;
}

inline std::vector<uint8_t> palette() {
    std::vector<uint8_t> pal(768, 0);
    const uint8_t entries[][3] = {{0, 0, 0}, {252, 254, 252}, {5, 5, 5}, {15, 25, 35}};
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 3; ++k) pal[static_cast<std::size_t>(3 * p + k)] = entries[p][k];
    return pal;
}

inline void build(Font& font) {
    const std::vector<uint8_t> img = image();
    const std::vector<uint8_t> pal = palette();
    build_font(font, img.data(), img.size(), pal.data(), pal.size());
}

}  // namespace font_fixture
