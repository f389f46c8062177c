#pragma once
// The intro font: 59 glyphs of 32 x 32 for space..Z, values 0 and 255 only.
// Each glyph is drawn on an 8 x 8 grid in a text source and enlarged four
// times by two rounds of edge-directed doubling, which rounds the steps of
// diagonals and curves while keeping straight strokes square. A design keeps
// its rows 0 and 7 and its column 7 empty: the margin that keeps the letters
// of stacked lines apart.
#include "art_image.h"
#include "glyph_source.h"

namespace art {

constexpr int INTRO_GLYPH = 32;
constexpr int INTRO_DESIGN = 8;
constexpr int INTRO_COUNT = 59;
constexpr int INTRO_IMAGE_W = INTRO_GLYPH * INTRO_COUNT;  // 1888
// Rows of the 32 x 32 cell that a letter's body covers (design rows 1..6).
constexpr int INTRO_INK_TOP = 4;
constexpr int INTRO_INK_BOTTOM = 27;

struct IntroFont {
    IndexedImage image;  // 1888 x 32
    Palette palette;     // a grey ramp: entry 0 black, 255 white
};

// Throws SourceError for a glyph the font has no place for, a missing glyph
// or ink in the margin.
IntroFont build_intro_font(const GlyphSource& source);

// One doubling step on a 0/1 picture (exposed for tests).
IndexedImage double_edges(const IndexedImage& in);

}  // namespace art
