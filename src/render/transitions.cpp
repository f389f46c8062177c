/*
 * Draws one animation frame per call and keeps no state: the caller passes the wipe's progress and
 * random source.
 */
#include "render/transitions.h"

#include <cmath>

#include "render/skin.h"

// The wipes' stripes: every second column from both edges of the text panel.
constexpr int WIPE_LEFT = 20;
constexpr int WIPE_RIGHT = 767;
constexpr int WIPE_TOP = TEXT_AREA_TOP;

void draw_wipe_stripes(Framebuffer& fb, int off, int active_skin) {
    const int bottom = skin_look(active_skin).text_panel_bottom;
    // Left stripes take even columns, right ones odd, so they interleave: off = 746 reaches every
    // column from 20 to 767.
    for (int i = 0; i <= off; i += 2) {
        for (int y = WIPE_TOP; y <= bottom; ++y) {
            if (!row_drawn(fb, y)) continue;
            pixel_at(fb, WIPE_LEFT + i, y) = 0;
            pixel_at(fb, WIPE_RIGHT - i, y) = 0;
        }
    }
}

static uint32_t random_colour(Random& random) {
    const auto channel = [&] { return static_cast<uint32_t>(std::nearbyint(random_unit(random) * 255.0)); };
    // Separate statements fix the order of the random draws; within one expression it would be
    // unspecified.
    const uint32_t red = channel();
    const uint32_t green = channel();
    const uint32_t blue = channel();
    return red << 16 | green << 8 | blue;
}

void draw_flash(Framebuffer& fb, Random& random, int height) {
    // height must be above 0, or y never advances.
    for (int y = 0; y < SCREEN_HEIGHT; y += height) fill_rows(fb, y, y + height - 1, random_colour(random));
}
