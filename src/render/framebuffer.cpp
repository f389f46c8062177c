#include "render/framebuffer.h"

#include <algorithm>

void clear_framebuffer(Framebuffer& fb, uint32_t colour) { std::fill_n(fb.pixels, SCREEN_PIXELS, colour); }

void fill_rows(Framebuffer& fb, int first, int last, uint32_t colour) {
    std::fill(fb.pixels + first * SCREEN_WIDTH, fb.pixels + (last + 1) * SCREEN_WIDTH, colour);
}
