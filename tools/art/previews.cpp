/*
 * Lays glyphs out on a grid by filling the area with the grid index first and drawing the cells
 * over it, so the gaps left between them form the lines. Both functions replace the caller's image
 * and palette.
 */
#include "previews.h"

namespace art {

void font_sheet(const ReaderFont& font, IndexedImage& image, Palette& palette) {
    constexpr int SCALE = 3, GAP = 2, COLS = 32, ROWS = 7, GRID = 12;
    const int pitch_x = CELL_W * SCALE + GAP, pitch_y = CELL_H * SCALE + GAP;
    const int panel_h = ROWS * pitch_y + GAP;
    image = make_indexed(COLS * pitch_x + GAP, 2 * panel_h + 8);
    palette = font.palette;
    // The reader font's ink uses entries 1..11, so 12 is free for the grid and no glyph changes
    // colour.
    palette.entries[GRID] = {40, 48, 88};
    for (int style = 1; style <= 2; ++style) {
        int top = (style - 1) * (panel_h + 8);
        for (int y = top; y < top + panel_h; ++y)
            for (int x = 0; x < image.width; ++x) at(image, x, y) = GRID;
        for (int code = 32; code <= 255; ++code) {
            // Code 65 is 33 places after 32, which puts it in column 1 of row 1.
            int cx = GAP + ((code - 32) % COLS) * pitch_x, cy = top + GAP + ((code - 32) / COLS) * pitch_y;
            for (int y = 0; y < CELL_H * SCALE; ++y)
                for (int x = 0; x < CELL_W * SCALE; ++x)
                    at(image, cx + x, cy + y) = font.cells[style][code].px[y / SCALE][x / SCALE];
        }
    }
}

void intro_font_sheet(const IntroFont& font, IndexedImage& image, Palette& palette) {
    constexpr int COLS = 15, GAP = 4, GRID = 60;
    // Rounds up: (59 + 14) / 15 = 4 rows. The last holds 14 glyphs, and its final slot stays grid
    // grey.
    const int pitch = INTRO_GLYPH + GAP, rows = (INTRO_COUNT + COLS - 1) / COLS;
    image = make_indexed(COLS * pitch + GAP, rows * pitch + GAP);
    palette = font.palette;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) at(image, x, y) = GRID;
    for (int k = 0; k < INTRO_COUNT; ++k) {
        int cx = GAP + (k % COLS) * pitch, cy = GAP + (k / COLS) * pitch;
        for (int y = 0; y < INTRO_GLYPH; ++y)
            for (int x = 0; x < INTRO_GLYPH; ++x) at(image, cx + x, cy + y) = at(font.image, k * INTRO_GLYPH + x, y);
    }
}

}  // namespace art
