#pragma once
// The reader font: 224 glyphs of 9 x 12 in two styles and 31 colour variants.
// Drawn by the page text, the centre menu and the song scroller.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/framebuffer.h"
#include "render/reader_geometry.h"

constexpr int FONT_WIDTH = 2048;
constexpr int FONT_HEIGHT = 28;
constexpr int GLYPH_WIDTH = 9;
constexpr int GLYPH_HEIGHT = 12;
constexpr int GLYPH_COUNT = 224;  // codes 32..255
constexpr int COLOUR_ROW = 31;    // words per palette index in the colour table

struct Font {
    int width = FONT_WIDTH;  // the font dimension settings
    int height = FONT_HEIGHT;
    std::vector<int32_t> glyph_sheet;  // width x height palette indices
    // Word p * 31 + n is palette entry p in colour_number n (1..30); word 0 of
    // every row stays 0, which colour 31 reads as black.
    std::vector<uint32_t> colour_table;
    // The sheet regrouped for drawing: per style (0, 1) and glyph (code - 32)
    // its 12 x 9 indices side by side, and per glyph row a mask of its ink
    // columns (bit j for column j), so blank rows and spaces cost one test.
    std::vector<uint8_t> glyph_cells;  // 2 x 224 x 108
    std::vector<uint16_t> ink_rows;    // 2 x 224 x 12
    // The colour table by colour: word n * 256 + p is word p * 31 + n above,
    // so one glyph's lookups stay within one kilobyte.
    std::vector<uint32_t> colour_lut;  // 32 x 256
};

// Start-up, after the skins: widens the font image (2048 x 28 indices) and
// fills the colour table from the 256-entry RGB palette. Bytes missing from a
// short image or palette count as 0 (background, black).
void build_font(Font& font, const uint8_t* image, std::size_t image_size, const uint8_t* palette,
                std::size_t palette_size);

// The glyph operations take one character code, as a text's byte or a page
// grid's cell holds it (0, an empty cell or an empty text, draws nothing).
//
// Draws the character, ink pixels only, inside the inclusive clip rectangle.
// Nothing for a code below 32, a style other than 1 or 2 or a colour outside
// 1..31.
void draw_glyph(Framebuffer& fb, const Font& font, uint8_t code, int x, int y, int clip_left, int clip_right,
                int clip_top, int clip_bottom, int style_number, int colour_number);
// Draws the character as a whole 9 x 12 cell, background included, on rows
// 193..569 only and unclipped in x; a space is not drawn.
void draw_glyph_opaque(Framebuffer& fb, const Font& font, uint8_t code, int x, int y, int style_number,
                       int colour_number);
// Each character with draw_glyph, 9 pixels apart; control bytes take a cell too.
void draw_text(Framebuffer& fb, const Font& font, std::string_view text, int x, int y, int clip_left, int clip_right,
               int clip_top, int clip_bottom, int style_number, int colour_number);
