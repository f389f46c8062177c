#pragma once
// The one software picture every phase draws into and the display shows.
#include <cstdint>

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;

// 800 x 600 words 0x00RRGGBB, row by row from the top-left; pixel (x, y) is
// pixels[y * 800 + x]. All zero at start; drawing writes the words directly.
//
// row_kept[y] = 1 keeps row y as it is: every drawing step of the reader
// screen, and the fills below, leave it alone. A frame that redraws only the
// rows whose picture changed (the reader's) sets it for its steps and clears
// it afterwards; at any other time every row is drawn.
struct Framebuffer {
    uint32_t pixels[SCREEN_PIXELS] = {};
    uint8_t row_kept[SCREEN_HEIGHT] = {};
};

inline uint32_t& pixel_at(Framebuffer& fb, int x, int y) { return fb.pixels[y * SCREEN_WIDTH + x]; }
inline bool row_drawn(const Framebuffer& fb, int y) { return fb.row_kept[y] == 0; }
// True when rows first..last (inclusive, on the screen) are all kept.
bool rows_kept(const Framebuffer& fb, int first, int last);
// Calls run(top, bottom) for each run of drawn rows within first..last, so
// whole-row work stays one wide copy or fill per run.
template <typename Run>
void for_drawn_runs(const Framebuffer& fb, int first, int last, Run&& run) {
    for (int y = first; y <= last; ++y) {
        if (!row_drawn(fb, y)) continue;
        const int top = y;
        while (y + 1 <= last && row_drawn(fb, y + 1)) ++y;
        run(top, y);
    }
}

void clear_framebuffer(Framebuffer& fb, uint32_t colour);
// Fills rows first..last (inclusive), all 800 columns.
void fill_rows(Framebuffer& fb, int first, int last, uint32_t colour);
