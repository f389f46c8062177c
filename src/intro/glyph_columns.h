#pragma once
// Drawing the intro glyphs from their bit masks (IntroFont::column_rows,
// row_bits). A glyph's three passes (shadow, highlight, face; or the three
// mirror passes) each touch a pixel at most once, and a later pass wins, so
// each screen row or column is resolved once and every pixel written once.
#include <bit>
#include <cstdint>

#include "render/framebuffer.h"

// The bits r in 0..31 with lo <= top + r <= hi: the rows a pass may touch.
inline uint32_t row_window(int top, int lo, int hi) {
    const int first = lo - top > 0 ? lo - top : 0;
    const int last = hi - top < 31 ? hi - top : 31;
    if (first > last) return 0;
    const uint64_t upto_last = (uint64_t{1} << (last + 1)) - 1;
    return static_cast<uint32_t>(upto_last & ~((uint64_t{1} << first) - 1));
}

// A pass's colour: a fixed one, or table[screen row + shift].
struct Paint {
    const uint32_t* table;  // nullptr: solid
    int shift;
    uint32_t solid;
};

// Pixels (x, top + r) for the bits r of rows. Bit by bit: runs down a
// column are short and would only add branches.
inline void paint_column(Framebuffer& fb, int x, int top, uint64_t rows, const Paint& paint) {
    if (paint.table) {
        for (; rows; rows &= rows - 1) {
            const int row = top + std::countr_zero(rows);
            fb.pixels[row * SCREEN_WIDTH + x] = paint.table[row + paint.shift];
        }
    } else {
        for (; rows; rows &= rows - 1) fb.pixels[(top + std::countr_zero(rows)) * SCREEN_WIDTH + x] = paint.solid;
    }
}

// Pixels (x0 + b, y) for the bits b of columns, as runs along the row.
inline void paint_row(Framebuffer& fb, int x0, int y, uint64_t columns, uint32_t colour) {
    while (columns) {
        const int first = std::countr_zero(columns);
        const int length = std::countr_one(columns >> first);
        uint32_t* p = fb.pixels + y * SCREEN_WIDTH + x0 + first;
        for (int i = 0; i < length; ++i) p[i] = colour;
        columns &= ~(((uint64_t{2} << (length - 1)) - 1) << first);
    }
}
