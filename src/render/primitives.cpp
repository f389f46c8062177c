#include "render/primitives.h"

#include <algorithm>
#include <cmath>

void blend_rect(Framebuffer& fb, int x, int y, int w, int h, int alpha, int red, int green, int blue) {
    if (alpha == 0) return;  // leaves every pixel as it is; most button glows are 0
    // Red and blue share one word, green another: no product exceeds 16 bits per channel.
    const uint32_t a = static_cast<uint32_t>(alpha);
    const uint32_t keep = 256 - a;
    const uint32_t rb = (static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(blue)) * a;
    const uint32_t g = (static_cast<uint32_t>(green) << 8) * a;
    for (int row = y; row <= y + h; ++row) {
        uint32_t* p = &pixel_at(fb, x, row);
        for (int i = 0; i <= w; ++i) {
            const uint32_t old = p[i];
            const uint32_t out_rb = ((rb + (old & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
            const uint32_t out_g = ((g + (old & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u;
            p[i] = out_rb | out_g;
        }
    }
}

static void fill_span(Framebuffer& fb, int x, int y, int count, uint32_t colour) {
    std::fill_n(&pixel_at(fb, x, y), count, colour);
}

// One rainbow column from its three sines: scale 124 about 125 for the centre
// row, 64 about 65 for the edge rows. The sines are shared by both.
struct RainbowSines {
    double r, g, b;
};
static RainbowSines rainbow_sines(double t) {
    return {std::sin(0.01 * t), std::sin(0.012 * t + 0.96), std::sin(0.013 * t + 2.47)};
}
static uint32_t rainbow(const RainbowSines& s, double scale, double centre) {
    const auto channel = [&](double sine) { return static_cast<uint32_t>(std::nearbyint(sine * scale + centre)); };
    return channel(s.r) << 16 | channel(s.g) << 8 | channel(s.b);
}

void draw_line_band(Framebuffer& fb, double anim_clock, int y, int x, int width, int code) {
    static const uint32_t centre[8] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    static const uint32_t edge[8] = {0x888888, 0x880000, 0x008800, 0x000088, 0x888800, 0x008888, 0x880088};
    if (code >= 1 && code <= 7) {
        fill_span(fb, x, y - 1, width, edge[code - 1]);
        fill_span(fb, x, y, width, centre[code - 1]);
        fill_span(fb, x, y + 1, width, edge[code - 1]);
        return;
    }
    if (code != 8) return;
    uint32_t* up = &pixel_at(fb, x, y - 1);
    rainbow_colours(anim_clock, 0, width + 1, &pixel_at(fb, x, y), up);
    std::copy_n(up, width + 1, &pixel_at(fb, x, y + 1));
}

void rainbow_colours(double anim_clock, int first, int end, uint32_t* centre, uint32_t* edge) {
    for (int k = first; k < end; ++k) {
        const RainbowSines sines = rainbow_sines(anim_clock + k);
        centre[k] = rainbow(sines, 124.0, 125.0);
        edge[k] = rainbow(sines, 64.0, 65.0);
    }
}
