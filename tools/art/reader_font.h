#pragma once
// The reader font: 224 glyphs of 9 x 12 for codes 32..255 in two styles.
// Letters come from a text source (one design per glyph, 1-pixel strokes);
// the heavy style widens every stroke by a pixel to the right and shades it
// from the top, the thin style keeps the strokes and fills the inner corners
// of diagonal steps with a dim grey. Shade, box-drawing and block glyphs
// (176..223) are generated from rules so that they tile without seams.
#include <array>

#include "art_image.h"
#include "glyph_source.h"

namespace art {

constexpr int CELL_W = 9;
constexpr int CELL_H = 12;
constexpr int FONT_IMAGE_W = 2048;
constexpr int FONT_IMAGE_H = 28;
constexpr int INK_BRIGHT = 11;  // palette entry of full-strength ink

// Line weights of a box-drawing glyph's four arms: 0 none, 1 single, 2 double.
struct BoxArms {
    int up = 0, down = 0, left = 0, right = 0;
};
// Arms of code 179..218, or all zero for any other code.
BoxArms box_arms(int code);
// Rows and columns where lines cross the cell border.
constexpr int SINGLE_ROW = 5, DOUBLE_ROW_A = 4, DOUBLE_ROW_B = 6;
constexpr int SINGLE_COL = 4, DOUBLE_COL_A = 3, DOUBLE_COL_B = 5;

struct Cell {
    std::array<std::array<uint8_t, CELL_W>, CELL_H> px{};  // [row][column] palette indices
};

struct ReaderFont {
    IndexedImage image;  // 2048 x 28
    Palette palette;
    Cell cells[3][256];  // [style][code]; style 1 heavy, 2 thin
};

ReaderFont build_reader_font(const GlyphSource& source);

// The 12-entry grey ramp plus black: entry 0 black, 1..11 from (28, 30, 28) to (252, 254, 252).
Palette reader_font_palette();

}  // namespace art
