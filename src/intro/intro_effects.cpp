/*
 * The bodies are empty, so a call draws nothing and leaves the stars, tables, font and scroller
 * exactly as the caller had them. No argument is read, so a null image or a size of 0 changes
 * nothing.
 */
#include "intro/intro.h"

// Stand-ins until the intro effects land.
void draw_intro_bars(Framebuffer&, double) {}
void draw_blue_bar(Framebuffer&, int, int) {}
void init_star_field(StarField&, Random&) {}
void draw_star_field(Framebuffer&, StarField&, double) {}
void prepare_intro_font(IntroFont&, const uint8_t*, std::size_t, const uint8_t*, std::size_t) {}
void update_intro_tables(IntroTables&, double) {}
void draw_intro_info(Framebuffer&, const Intro&, const std::string (&)[10]) {}
void draw_info_line(Framebuffer&, const Intro&, const std::string&, int) {}
void draw_info_glyph(Framebuffer&, const Intro&, int, int, int) {}
void draw_intro_scroller(Framebuffer&, Intro&, const std::string&, double, double) {}
void draw_scroller_text(Framebuffer&, const Intro&, const std::string&, int) {}
void draw_scroller_glyph(Framebuffer&, const Intro&, int, int) {}
