#pragma once
// A true-colour drawing surface for the skins, and the few painting
// operations they are made of. Integer arithmetic only, so every machine
// paints the same pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "art_image.h"

namespace art {

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgb> px;
};

Canvas make_canvas(int width, int height, Rgb fill);
inline Rgb& px_at(Canvas& c, int x, int y) { return c.px[static_cast<std::size_t>(y) * c.width + x]; }
bool inside(const Canvas& c, int x, int y);

int clamp255(int v);
Rgb mix(Rgb a, Rgb b, int t);  // t 0..256: 0 gives a, 256 gives b
Rgb shade(Rgb a, int delta);   // adds delta to every channel, clamped
Rgb scale(Rgb a, int num, int den);

// Deterministic pseudo-random values from coordinates and a seed.
uint32_t hash3(int x, int y, int seed);
// Smooth value noise, 0..255, with features about `cell` pixels apart.
int value_noise(int x, int y, int cell, int seed);
// Several octaves of value noise from `cell` down to 2 pixels, 0..255.
int fractal_noise(int x, int y, int cell, int seed);

// A small random-number stream for placing features.
struct Random {
    uint32_t state;
    uint32_t next();
    int range(int lo, int hi);  // lo..hi inclusive
};

// Rectangles are inclusive: x0..x1, y0..y1.
void fill_rect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour);
void blend_rect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, int t);
// Lightens the top and left edges and darkens the bottom and right ones;
// negative depth makes it look sunk in.
void bevel(Canvas& c, int x0, int y0, int x1, int y1, int width, int depth);
void line(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, int t);
// A round head lit from the top left.
void rivet(Canvas& c, int cx, int cy, int radius, Rgb base);

}  // namespace art
