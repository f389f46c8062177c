#include "render/transitions.h"

#include <cmath>

#include "app/clock.h"
#include "app/platform.h"
#include "app/veldrane.h"

// The wipes' stripes: every second column from both edges of the text panel.
constexpr int WIPE_LEFT = 20;
constexpr int WIPE_RIGHT = 767;
constexpr int WIPE_TOP = 192;

static void wipe_step(Veldrane& v, int off) {
    v.timing.frame_start = seconds_clock();
    redraw_screen(v);
    const int bottom = text_panel_bottom(v.input.active_skin);
    for (int i = 0; i <= off; i += 2) {
        for (int y = WIPE_TOP; y <= bottom; ++y) {
            pixel_at(v.fb, WIPE_LEFT + i, y) = 0;
            pixel_at(v.fb, WIPE_RIGHT - i, y) = 0;
        }
    }
    display_present(v.fb.pixels);
    platform_sleep_ms(1);
    v.timing.anim_clock += (seconds_clock() - v.timing.frame_start) * 250.0;
}

void wipe_out(Veldrane& v) {
    for (int off = 0; off < 747; off += 10) wipe_step(v, off);
}

void wipe_in(Veldrane& v) {
    for (int off = 747; off > 0; off -= 10) wipe_step(v, off);
}

static uint32_t random_colour(Random& random) {
    const auto channel = [&] { return static_cast<uint32_t>(std::nearbyint(random_unit(random) * 255.0)); };
    const uint32_t red = channel();
    const uint32_t green = channel();
    const uint32_t blue = channel();
    return red << 16 | green << 8 | blue;
}

// Half a second of bands `height` rows high in random colours; the end is
// tested before each frame only.
static void flash(Veldrane& v, int height) {
    const double end = seconds_clock() + 0.5;
    while (seconds_clock() < end) {
        for (int y = 0; y < SCREEN_HEIGHT; y += height) fill_rows(v.fb, y, y + height - 1, random_colour(v.random));
        display_present(v.fb.pixels);
        platform_sleep_ms(1);
    }
}

void flash_bands(Veldrane& v) { flash(v, 10); }
void flash_lines(Veldrane& v) { flash(v, 2); }
