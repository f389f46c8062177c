#include "render/primitives.h"

#include <algorithm>
#include <bit>
#include <cmath>

void blend_rect(Framebuffer& fb, int x, int y, int w, int h, int alpha, int red, int green, int blue) {
    if (alpha == 0) return;  // leaves every pixel as it is; most button glows are 0
    // Byte by byte, four pixels at a time, so that the compiler works on
    // them all at once: no product exceeds 16 bits and the top byte stays 0.
    static_assert(std::endian::native == std::endian::little, "a pixel's bytes are blue, green, red, 0");
    const auto keep = static_cast<uint16_t>(256 - alpha);
    uint16_t colour[16];
    for (int j = 0; j < 16; j += 4) {
        colour[j] = static_cast<uint16_t>(blue * alpha);
        colour[j + 1] = static_cast<uint16_t>(green * alpha);
        colour[j + 2] = static_cast<uint16_t>(red * alpha);
        colour[j + 3] = 0;
    }
    const int bytes = 4 * (w + 1);
    for (int row = y; row <= y + h; ++row) {
        if (!row_drawn(fb, row)) continue;
        auto* p = reinterpret_cast<uint8_t*>(&pixel_at(fb, x, row));
        int i = 0;
        for (; i + 16 <= bytes; i += 16)
            for (int j = 0; j < 16; ++j) p[i + j] = static_cast<uint8_t>((colour[j] + p[i + j] * keep) >> 8);
        for (; i < bytes; ++i) p[i] = static_cast<uint8_t>((colour[i & 15] + p[i] * keep) >> 8);
    }
}

static void fill_span(Framebuffer& fb, int x, int y, int count, uint32_t colour) {
    if (row_drawn(fb, y)) std::fill_n(&pixel_at(fb, x, y), count, colour);
}

static void copy_span(Framebuffer& fb, int x, int y, int count, const uint32_t* colours) {
    if (row_drawn(fb, y)) std::copy_n(colours, count, &pixel_at(fb, x, y));
}

namespace {

// The rainbow's three waves: sin(rate t + phase), t = anim_clock + column.
struct Wave {
    double rate, phase;
};
constexpr Wave waves[3] = {{0.01, 0.0}, {0.012, 0.96}, {0.013, 2.47}};

double wave_sine(const Wave& w, double t) { return std::sin(w.rate * t + w.phase); }

// v to the nearest integer, ties to even (as nearbyint in the default
// rounding mode), without a library call.
double nearest(double v) {
    constexpr double shift = 6755399441055744.0;  // 1.5 x 2^52
    return (v + shift) - shift;
}

// A channel on a scale of 124 about 125 (centre rows) or 64 about 65 (edge
// rows) from a stepped sine, which is off from the library's by far less
// than `doubt` (the stepping's error, and the rounding of the library's own
// argument, which grows with t); where that could tip the rounding, the
// library's sine decides.
uint32_t channel(double sine, double scale, double centre, const Wave& w, double t) {
    const double v = sine * scale + centre;
    const double r = nearest(v);
    const double doubt = 1e-7 + 1e-13 * std::abs(t);
    if (std::abs(v - r) > 0.5 - doubt) return static_cast<uint32_t>(nearest(wave_sine(w, t) * scale + centre));
    return static_cast<uint32_t>(r);
}

}  // namespace

void draw_line_band(Framebuffer& fb, double anim_clock, int y, int x, int width, int code) {
    static const uint32_t centre[8] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    static const uint32_t edge[8] = {0x888888, 0x880000, 0x008800, 0x000088, 0x888800, 0x008888, 0x880088};
    if (code >= 1 && code <= 7) {
        fill_span(fb, x, y - 1, width, edge[code - 1]);
        fill_span(fb, x, y, width, centre[code - 1]);
        fill_span(fb, x, y + 1, width, edge[code - 1]);
        return;
    }
    if (code != 8 || rows_kept(fb, y - 1, y + 1)) return;
    uint32_t centre_row[SCREEN_WIDTH], edge_row[SCREEN_WIDTH];
    rainbow_colours(anim_clock, 0, width + 1, centre_row, edge_row);
    copy_span(fb, x, y - 1, width + 1, edge_row);
    copy_span(fb, x, y, width + 1, centre_row);
    copy_span(fb, x, y + 1, width + 1, edge_row);
}

// The sines step from column to column by rotation, started afresh from
// the library's sine every 64 columns so the error stays far below what
// could change a rounded channel.
void rainbow_colours(double anim_clock, int first, int end, uint32_t* centre, uint32_t* edge) {
    double sin_step[3], cos_step[3];
    for (int i = 0; i < 3; ++i) {
        sin_step[i] = std::sin(waves[i].rate);
        cos_step[i] = std::cos(waves[i].rate);
    }
    double s[3] = {}, c[3] = {};
    for (int k = first; k < end; ++k) {
        const double t = anim_clock + k;
        for (int i = 0; i < 3; ++i) {
            if ((k - first) % 64 == 0) {
                const double a = waves[i].rate * t + waves[i].phase;
                s[i] = std::sin(a);
                c[i] = std::cos(a);
            } else {
                const double next = s[i] * cos_step[i] + c[i] * sin_step[i];
                c[i] = c[i] * cos_step[i] - s[i] * sin_step[i];
                s[i] = next;
            }
        }
        uint32_t bright = 0, dark = 0;
        for (int i = 0; i < 3; ++i) {
            bright = bright << 8 | channel(s[i], 124.0, 125.0, waves[i], t);
            dark = dark << 8 | channel(s[i], 64.0, 65.0, waves[i], t);
        }
        centre[k] = bright;
        edge[k] = dark;
    }
}
