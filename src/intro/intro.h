#pragma once
// The intro's picture: blue gradient, swinging bars, star field, the nine
// info lines and the wave scroller with its mirror image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/clock.h"
#include "render/framebuffer.h"

constexpr int STAR_COUNT = 300;

struct StarField {
    double star_x[STAR_COUNT + 1] = {};  // 1..300; x grows and wraps past 800
    double star_y[STAR_COUNT + 1] = {};  // set once
};

// Rebuilt from intro_phase every frame (the last two never change).
struct IntroTables {
    int32_t scroll_wave_y[801] = {};  // by screen x: top row of a scroller glyph column
    int32_t mirror_wave_y[801] = {};  // by screen x: top row of a mirrored column
    uint32_t info_colours[631] = {};  // by screen row
    uint32_t scroll_colours[631] = {};
    uint32_t mirror_colours[631] = {};
};

constexpr int INTRO_FONT_WIDTH = 1888;
constexpr int INTRO_FONT_HEIGHT = 32;

struct IntroFont {
    std::vector<int32_t> intro_font;      // 1888 x 32 pixels, 59 glyphs of 32 x 32 for space..Z
    uint32_t intro_font_colours[256] = {};  // a pixel is set when its entry is not 0
};

struct IntroScroller {
    int scroll_index = 1;            // 1-based first character in the window
    double scroll_x = 0.0;           // x of that character, -32..0
    double scroll_pause_until = 0.0; // seconds_clock time until which the scroller stands still
};

struct Intro {
    StarField stars;
    IntroTables tables;
    IntroFont font;
    IntroScroller scroller;
};

// Row 0 black, rows 1..50 blue falling from 150 to 3, the rest black.
void paint_intro_background(Framebuffer& fb);
void draw_intro_bars(Framebuffer& fb, double intro_phase);
void draw_blue_bar(Framebuffer& fb, int step, int y);
// Every star at a random place; called before the sequence is seeded.
void init_star_field(StarField& stars, Random& random);
// Draws each star where it stood and moves it by intro_step (1/250 s units).
void draw_star_field(Framebuffer& fb, StarField& stars, double intro_step);

void prepare_intro_font(IntroFont& font, const uint8_t* image, std::size_t image_size, const uint8_t* palette,
                        std::size_t palette_size);
void update_intro_tables(IntroTables& tables, double intro_phase);
void draw_intro_info(Framebuffer& fb, const Intro& intro, const std::string (&lines)[10]);
void draw_info_line(Framebuffer& fb, const Intro& intro, const std::string& text, int y);
void draw_info_glyph(Framebuffer& fb, const Intro& intro, int g, int x, int y);
// Advances the scroller by intro_step (at most 5) unless paused, then draws it.
void draw_intro_scroller(Framebuffer& fb, Intro& intro, const std::string& text, double intro_step, double now);
void draw_scroller_text(Framebuffer& fb, const Intro& intro, const std::string& window, int x);
void draw_scroller_glyph(Framebuffer& fb, const Intro& intro, int g, int x);
