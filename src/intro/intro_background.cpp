#include "intro/intro.h"

void paint_intro_background(Framebuffer& fb) {
    fill_rows(fb, 0, 0, 0);
    for (int y = 1; y <= 50; ++y) fill_rows(fb, y, y, static_cast<uint32_t>(153 - 3 * y));
    fill_rows(fb, 51, SCREEN_HEIGHT - 1, 0);
}
