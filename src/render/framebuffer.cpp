/*
 * A clear is a fill of all 600 rows, and a fill writes one block per run of drawn rows, so kept
 * rows survive even a clear.
 */
#include "render/framebuffer.h"

#include <algorithm>

bool rows_kept(const Framebuffer& fb, int first, int last) {
    for (int y = first; y <= last; ++y)
        if (row_drawn(fb, y)) return false;
    return true;
}

void clear_framebuffer(Framebuffer& fb, uint32_t colour) { fill_rows(fb, 0, SCREEN_HEIGHT - 1, colour); }

void fill_rows(Framebuffer& fb, int first, int last, uint32_t colour) {
    for_drawn_runs(fb, first, last, [&](int top, int bottom) {
        std::fill(fb.pixels + top * SCREEN_WIDTH, fb.pixels + (bottom + 1) * SCREEN_WIDTH, colour);
    });
}
