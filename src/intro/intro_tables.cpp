// The intro font and the wave and colour tables both intro texts draw with.
#include <cmath>

#include "intro/intro.h"

namespace {

// nearbyint in the default rounding mode: to the nearest, ties to even.
int32_t round_even(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
int32_t round_down(double v) { return static_cast<int32_t>(std::floor(v)); }
uint32_t pack(int32_t red, int32_t green, int32_t blue) {
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

constexpr double colour_q = 0.104766666666667 * 0.25;

// A pixel is set when its palette entry is not black; that colour itself is
// never drawn, the texts bring their own.
void build_pixel_bits(IntroFont& font) {
    for (auto& row : font.row_bits)
        for (uint64_t& word : row) word = 0;
    for (int col = 0; col < INTRO_FONT_WIDTH; ++col) {
        uint32_t rows = 0, mirrored = 0;
        for (int r = 0; r < INTRO_FONT_HEIGHT; ++r) {
            const int32_t index = font.intro_font[r * INTRO_FONT_WIDTH + col];
            if (index < 0 || index > 255 || font.intro_font_colours[index] == 0) continue;
            rows |= 1u << r;
            mirrored |= 1u << (31 - r);
        }
        font.column_rows[col] = rows;
        font.mirror_rows[col] = mirrored;
        for (int r = 0; r < INTRO_FONT_HEIGHT; ++r)
            if (rows >> r & 1) font.row_bits[r][col / 64] |= uint64_t{1} << (col % 64);
    }
}

void build_waves(IntroTables& tables, double t) {
    constexpr double k1 = 0.00873055555555556;
    // Neighbouring columns share a height: column j uses n = (j + 1) div 2.
    for (int n = 0; n <= 400; ++n) {
        const double s1 = std::sin((n - 2.5 * t) * k1 * 1.5);
        const double s2 = std::sin((n - 4 * t) * k1);
        const int32_t scroll = round_even(100 * s1 + 73 * s2 + 310);
        const int32_t mirror = round_even(592 - (30 * s1 + 48 * s2));
        for (int j = 2 * n - 1; j <= 2 * n; ++j) {
            if (j < 0) continue;
            tables.scroll_wave_y[j] = scroll;
            tables.mirror_wave_y[j] = mirror;
        }
    }
}

// The three channels are one curve 20 rows apart: green of row j is red of
// row j + 20, the same sum (j + 20) + T, so each value is computed once.
void build_info_colours(IntroTables& tables, double t) {
    int32_t curve[631 + 40];
    for (int k = 0; k < 631 + 40; ++k) curve[k] = round_even(90 * std::sin((k + t) * colour_q) + 125);
    for (int j = 0; j <= 630; ++j) tables.info_colours[j] = pack(curve[j], curve[j + 20], curve[j + 40]);
}

void build_fixed_colours(IntroTables& tables) {
    double fade = 1.0;  // the mirror's fade towards the bottom edge
    for (int j = 0; j <= 630; ++j) {
        tables.scroll_colours[j] =
            pack(round_even(100 * std::sin(j * colour_q) + 150), round_even(100 * std::sin((j + 50) * colour_q) + 150),
                 round_even(100 * std::sin((j + 100) * colour_q) + 150));
        tables.mirror_colours[j] = pack(round_down((50 * std::sin((-10 - j) * colour_q) + 100) * fade),
                                        round_down((50 * std::sin((-90 - j) * colour_q) + 100) * fade),
                                        round_down((50 * std::sin((-170 - j) * colour_q) + 100) * fade));
        if (j > 520) fade = fade - 0.015 < 0 ? 0 : fade - 0.015;
    }
    tables.fixed_colours_built = 1;
}

}  // namespace

void prepare_intro_font(IntroFont& font, const uint8_t* image, std::size_t image_size, const uint8_t* palette,
                        std::size_t palette_size) {
    font.intro_font.assign(INTRO_FONT_PIXELS, 0);
    for (std::size_t i = 0; i < image_size && i < INTRO_FONT_PIXELS; ++i) font.intro_font[i] = image[i];
    const auto channel = [&](std::size_t i) { return i < palette_size ? static_cast<int32_t>(palette[i]) : 0; };
    for (std::size_t k = 0; k < 256; ++k)
        font.intro_font_colours[k] = pack(channel(3 * k), channel(3 * k + 1), channel(3 * k + 2));
    build_pixel_bits(font);
}

void update_intro_tables(IntroTables& tables, double intro_phase) {
    build_waves(tables, intro_phase);
    build_info_colours(tables, intro_phase);
    if (!tables.fixed_colours_built) build_fixed_colours(tables);
}
