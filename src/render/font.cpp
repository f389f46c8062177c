/*
 * Turns a sheet of palette indices into lookup tables once, then draws characters from those
 * tables without going back to the sheet. build_font fills the Font in dependency order, and the
 * draw functions only read it, so it must have run before anything is drawn. Both glyph functions
 * resolve a character through glyph_cell, then pair its indices with one colour's 256-word row.
 * They skip rows the framebuffer marks as kept, so a partial redraw leaves those rows alone.
 */
#include "render/font.h"

#include <algorithm>

namespace {

constexpr int CELL_PIXELS = GLYPH_WIDTH * GLYPH_HEIGHT;
constexpr int STYLE_2_TOP = 14;  // style 2 glyphs start on this sheet row

struct Rgb {
    uint32_t r, g, b;
};

// The group members are full, two-thirds and half brightness, floored.
uint32_t dimmed(uint32_t v, int member) {
    // Multiplying before dividing keeps the floor exact: 255 gives 170 here and 127 at half
    // brightness.
    if (member == 1) return 2 * v / 3;
    if (member == 2) return v / 2;
    return v;
}

// 0.7 v and 0.3 v to the nearest integer, an exact half rounding down.
uint32_t seven_tenths(uint32_t v) { return (7 * v + 4) / 10; }
uint32_t three_tenths(uint32_t v) { return (3 * v + 4) / 10; }

// The ten colour groups: grey, red, green, blue, yellow, cyan, magenta,
// orange, sky blue, pale green.
Rgb group_colour(int group, Rgb c) {
    switch (group) {
    case 0: return c;
    case 1: return {c.r, 0, 0};
    case 2: return {0, c.g, 0};
    case 3: return {0, 0, c.b};
    case 4: return {c.r, c.g, 0};
    case 5: return {0, c.g, c.b};
    case 6: return {c.r, 0, c.b};
    case 7: return {c.r, seven_tenths(c.g), three_tenths(c.b)};
    case 8: return {three_tenths(c.r), seven_tenths(c.g), c.b};
    default: return {seven_tenths(c.r), c.g, seven_tenths(c.b)};
    }
}

void fill_colour_table(Font& font, const uint8_t* palette, std::size_t palette_size) {
    // The extra word is for palette entry 255 in colour 31, at 255 * 31 + 31 = 7936. For lower
    // entries, colour 31 lands on word 0 of the next row, which the loop below never writes.
    font.colour_table.assign(256 * COLOUR_ROW + 1, 0);
    const auto channel = [&](std::size_t i) -> uint32_t { return i < palette_size ? palette[i] : 0; };
    for (int p = 0; p < 256; ++p) {
        const std::size_t at = 3 * static_cast<std::size_t>(p);
        const Rgb entry{channel(at), channel(at + 1), channel(at + 2)};
        for (int n = 1; n <= 30; ++n) {
            // Colours run in threes, one group after another: n = 23 gives member 1 of group 7,
            // orange at two-thirds. Dimming comes before tinting, and since both round, swapping
            // them could change the result.
            const int member = (n - 1) % 3;
            const Rgb d{dimmed(entry.r, member), dimmed(entry.g, member), dimmed(entry.b, member)};
            const Rgb out = group_colour((n - 1) / 3, d);
            font.colour_table[static_cast<std::size_t>(p * COLOUR_ROW + n)] = out.r << 16 | out.g << 8 | out.b;
        }
    }
}

// The colour table turned by colour; colour 31 reads the unfilled words as black.
void fill_colour_lut(Font& font) {
    // Row 0 belongs to no colour and stays zero, so a colour number indexes its row directly.
    font.colour_lut.assign(32 * 256, 0);
    for (int n = 1; n <= 31; ++n) {
        for (int p = 0; p < 256; ++p) {
            font.colour_lut[static_cast<std::size_t>(n * 256 + p)] =
                font.colour_table[static_cast<std::size_t>(p * COLOUR_ROW + n)];
        }
    }
}

// Each glyph's 12 x 9 indices in one block, with its ink mask per row.
void regroup_glyphs(Font& font) {
    font.glyph_cells.assign(2 * GLYPH_COUNT * CELL_PIXELS, 0);
    font.ink_rows.assign(2 * GLYPH_COUNT * GLYPH_HEIGHT, 0);
    for (int s = 0; s < 2; ++s) {
        for (int g = 0; g < GLYPH_COUNT; ++g) {
            const int cell = s * GLYPH_COUNT + g;
            for (int i = 0; i < GLYPH_HEIGHT; ++i) {
                // Glyphs sit side by side from sheet column 1: glyph 223 covers columns 2008 to
                // 2016. The sheet must therefore be at least 2017 wide and, with style 2 on rows
                // 14 to 25, 26 high.
                const int32_t* src = &font.glyph_sheet[static_cast<std::size_t>((s * STYLE_2_TOP + i) * font.width +
                                                                                GLYPH_WIDTH * g + 1)];
                uint8_t* dst = &font.glyph_cells[static_cast<std::size_t>(cell * CELL_PIXELS + i * GLYPH_WIDTH)];
                uint16_t mask = 0;
                for (int j = 0; j < GLYPH_WIDTH; ++j) {
                    dst[j] = static_cast<uint8_t>(src[j]);
                    // Index 0 is background; any other index counts as ink, even if its colour
                    // turns out black.
                    if (src[j] != 0) mask = static_cast<uint16_t>(mask | 1u << j);
                }
                font.ink_rows[static_cast<std::size_t>(cell * GLYPH_HEIGHT + i)] = mask;
            }
        }
    }
}

// The glyph to draw, or -1 for nothing: invalid style or colour, or a code
// below `first_code`.
int glyph_cell(int code, int style, int colour, int first_code) {
    if (style != 1 && style != 2) return -1;
    if (colour < 1 || colour > 31) return -1;
    if (code < first_code) return -1;
    // Style 2 follows all of style 1, so code 65 in style 2 is cell 224 + 33 = 257.
    return (style - 1) * GLYPH_COUNT + code - 32;
}

}  // namespace

void build_font(Font& font, const uint8_t* image, std::size_t image_size, const uint8_t* palette,
                std::size_t palette_size) {
    const std::size_t pixels = static_cast<std::size_t>(font.width) * static_cast<std::size_t>(font.height);
    font.glyph_sheet.assign(pixels, 0);
    // The smaller size bounds the copy: a longer image is cut off, a shorter one leaves zeros.
    std::copy_n(image, std::min(pixels, image_size), font.glyph_sheet.begin());
    fill_colour_table(font, palette, palette_size);
    fill_colour_lut(font);
    regroup_glyphs(font);
}

void draw_glyph(Framebuffer& fb, const Font& font, uint8_t code, int x, int y, int clip_left, int clip_right,
                int clip_top, int clip_bottom, int style_number, int colour_number) {
    const int cell = glyph_cell(code, style_number, colour_number, 32);
    if (cell < 0) return;
    const uint8_t* indices = &font.glyph_cells[static_cast<std::size_t>(cell * CELL_PIXELS)];
    const uint16_t* ink = &font.ink_rows[static_cast<std::size_t>(cell * GLYPH_HEIGHT)];
    const uint32_t* colours = &font.colour_lut[static_cast<std::size_t>(colour_number * 256)];
    // Columns inside the clip rectangle, as a mask like the ink masks.
    unsigned clip_mask = 0;
    // With x = -4 and clip_left = 0, columns 4 to 8 survive and the mask is 0x1F0. This is the
    // only horizontal bound, so the clip rectangle itself must lie on the screen.
    for (int j = 0; j < GLYPH_WIDTH; ++j)
        if (clip_left <= x + j && x + j <= clip_right) clip_mask |= 1u << j;
    // The index pointer advances in the loop header so that skipped rows still move it on.
    for (int i = 0; i < GLYPH_HEIGHT; ++i, indices += GLYPH_WIDTH) {
        const unsigned mask = ink[i] & clip_mask;
        // The vertical clip is tested before row_drawn, which indexes row_kept without a check of
        // its own.
        if (mask == 0 || y + i < clip_top || y + i > clip_bottom || !row_drawn(fb, y + i)) continue;
        uint32_t* row = fb.pixels + (y + i) * SCREEN_WIDTH;
        for (int j = 0; j < GLYPH_WIDTH; ++j)
            if (mask >> j & 1u) row[x + j] = colours[indices[j]];
    }
}

void draw_glyph_opaque(Framebuffer& fb, const Font& font, uint8_t code, int x, int y, int style_number,
                       int colour_number) {
    // Starting at 33 leaves a space undrawn, so the picture behind it shows through instead of a
    // background cell.
    const int cell = glyph_cell(code, style_number, colour_number, 33);
    if (cell < 0) return;
    const uint8_t* indices = &font.glyph_cells[static_cast<std::size_t>(cell * CELL_PIXELS)];
    const uint32_t* colours = &font.colour_lut[static_cast<std::size_t>(colour_number * 256)];
    const uint16_t* ink = &font.ink_rows[static_cast<std::size_t>(cell * GLYPH_HEIGHT)];
    const uint32_t background = colours[0];
    for (int i = 0; i < GLYPH_HEIGHT; ++i, indices += GLYPH_WIDTH) {
        if (y + i < TEXT_BAND_TOP || y + i > TEXT_BAND_BOTTOM || !row_drawn(fb, y + i)) continue;
        // Nothing clips x here: the caller must keep x to x + 8 within the row.
        uint32_t* row = fb.pixels + (y + i) * SCREEN_WIDTH + x;
        if (ink[i] == 0) {
            std::fill_n(row, GLYPH_WIDTH, background);  // a row of background only: no lookups
            continue;
        }
        for (int j = 0; j < GLYPH_WIDTH; ++j) row[j] = colours[indices[j]];
    }
}

void draw_text(Framebuffer& fb, const Font& font, std::string_view text, int x, int y, int clip_left, int clip_right,
               int clip_top, int clip_bottom, int style_number, int colour_number) {
    // Clipping is done per character, so text starting left of the rectangle shows its first
    // visible glyph cut part-way.
    for (std::size_t k = 0; k < text.size(); ++k) {
        draw_glyph(fb, font, static_cast<uint8_t>(text[k]), x + GLYPH_WIDTH * static_cast<int>(k), y, clip_left,
                   clip_right, clip_top, clip_bottom, style_number, colour_number);
    }
}
