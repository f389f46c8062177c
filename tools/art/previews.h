#pragma once
// Pictures for people: the fonts laid out as sheets.
#include "art_image.h"
#include "intro_font.h"
#include "reader_font.h"

namespace art {

// Codes 32..255 in 7 rows of 32, three times enlarged, style 1 above style 2.
void font_sheet(const ReaderFont& font, IndexedImage& image, Palette& palette);
// The 59 intro glyphs in rows of 15.
void intro_font_sheet(const IntroFont& font, IndexedImage& image, Palette& palette);

}  // namespace art
