#pragma once
// The one software picture every phase draws into and the display shows.
#include <cstdint>

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;

// 800 x 600 words 0x00RRGGBB, row by row from the top-left; pixel (x, y) is
// pixels[y * 800 + x]. All zero at start; drawing writes the words directly.
struct Framebuffer {
    uint32_t pixels[SCREEN_PIXELS] = {};
};

inline uint32_t& pixel_at(Framebuffer& fb, int x, int y) { return fb.pixels[y * SCREEN_WIDTH + x]; }

void clear_framebuffer(Framebuffer& fb, uint32_t colour);
// Fills rows first..last (inclusive), all 800 columns.
void fill_rows(Framebuffer& fb, int first, int last, uint32_t colour);
