#pragma once
// The drawing primitives under the reader screen. None of them clips: callers
// keep rectangles and bands inside the screen. Kept rows stay as they are.
#include "render/framebuffer.h"

// Blends (red, green, blue) over the inclusive rectangle (x, y)..(x + w, y + h):
// each channel becomes (colour * alpha + old * (256 - alpha)) >> 8. alpha 0..125.
void blend_rect(Framebuffer& fb, int x, int y, int w, int h, int alpha, int red, int green, int blue);

// A band three rows high centred on row y from column x: codes 1..7 solid
// colours over `width` columns, code 8 the rainbow over width + 1 columns,
// drifting with anim_clock (1/250 s units). Any other code draws nothing.
void draw_line_band(Framebuffer& fb, double anim_clock, int y, int x, int width, int code);

// The code-8 colours of columns k = first..end - 1 of a rainbow band, into
// centre[k] (centre row) and edge[k] (edge rows). Every rainbow drawn with the
// same anim_clock has these colours at the same offset along it, wherever it is.
void rainbow_colours(double anim_clock, int first, int end, uint32_t* centre, uint32_t* edge);
