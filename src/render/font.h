#pragma once
// The reader font: 224 glyphs of 9 x 12 in two styles and 31 colour variants.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/framebuffer.h"

constexpr int FONT_WIDTH = 2048;
constexpr int FONT_HEIGHT = 28;
constexpr int GLYPH_WIDTH = 9;
constexpr int GLYPH_HEIGHT = 12;
constexpr int TEXT_BAND_TOP = 193;     // opaque glyphs are limited to the text band
constexpr int TEXT_BAND_BOTTOM = 569;

struct Font {
    int width = FONT_WIDTH;  // the font dimension settings
    int height = FONT_HEIGHT;
    std::vector<int32_t> glyph_sheet;  // width x height palette indices
    // Word p * 31 + n is palette entry p in colour_number n (1..30); word 0 of
    // every row stays 0, which colour 31 reads as black.
    std::vector<uint32_t> colour_table;
};

// Start-up: widens the font image (2048 x 28 indices) and fills the colour table
// from the 256-entry RGB palette. Short assets leave the rest background/black.
void build_font(Font& font, const uint8_t* image, std::size_t image_size, const uint8_t* palette,
                std::size_t palette_size);

// Draws the first character of text, ink pixels only, inside the inclusive clip rectangle.
void draw_glyph(Framebuffer& fb, const Font& font, std::string_view text, int x, int y, int clip_left,
                int clip_right, int clip_top, int clip_bottom, int style_number, int colour_number);
// Draws the first character as a whole 9 x 12 cell, background included, on
// rows 193..569 only; a space is not drawn.
void draw_glyph_opaque(Framebuffer& fb, const Font& font, std::string_view text, int x, int y,
                       int style_number, int colour_number);
// Each character with draw_glyph, 9 pixels apart.
void draw_text(Framebuffer& fb, const Font& font, std::string_view text, int x, int y, int clip_left,
               int clip_right, int clip_top, int clip_bottom, int style_number, int colour_number);
