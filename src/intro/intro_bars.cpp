// The fourteen swinging blue bars.
#include <cmath>

#include "intro/intro.h"

// 32 rows from y: up by step for 16 rows, then down by step to 0.
void draw_blue_bar(BlueBarRows& rows, int step, int y) {
    int c = 0;
    for (int r = 0; r < 32; ++r) {
        c = r < 16 ? c + step : c - step;
        if (y + r < 0 || y + r >= SCREEN_HEIGHT) continue;  // the lower bars are cut at row 599
        rows.colour[y + r] = static_cast<uint32_t>(c);      // pure blue: step x 16 stays below 256
        rows.covered[y + r] = true;
    }
}

void fill_blue_bars(Framebuffer& fb, const BlueBarRows& rows, bool on_background) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        if (rows.covered[y]) fill_rows(fb, y, y, rows.colour[y]);
        else if (on_background) fill_rows(fb, y, y, intro_background_colour(y));
    }
}

void draw_intro_bars(Framebuffer& fb, double intro_phase, bool on_background) {
    BlueBarRows rows;
    for (int i = 1; i <= 7; ++i) {
        // The bars' own angle factor: 3.14, not pi.
        const double a = (4 * i + intro_phase) * 3.14 / 90;
        draw_blue_bar(rows, 2 * i, static_cast<int>(std::nearbyint(100 * std::sin(a) + 375)));
        draw_blue_bar(rows, i, static_cast<int>(std::nearbyint(-80 * std::sin(a) + 595)));
    }
    fill_blue_bars(fb, rows, on_background);
}
