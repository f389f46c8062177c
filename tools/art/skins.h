#pragma once
// The reader skins, painted in true colour by code from the parameters
// in assets/art/skins.txt, then reduced to 256 colours.
#include <iterator>
#include <string>

#include "art_image.h"
#include "canvas.h"
#include "glyph_source.h"
#include "intro_font.h"
#include "reader_font.h"
#include "skin_params.h"

namespace art {

constexpr int SKIN_W = 800;
constexpr int SKIN_H = 600;
constexpr int MINI_W = 5;  // mini font design cell
constexpr int MINI_H = 5;
constexpr int LABEL_W = 5;  // label font design cell: Carbon's small captions
constexpr int LABEL_H = 7;

struct SkinFonts {
    const ReaderFont* reader;
    const IntroFont* intro;
    const GlyphSource* mini;
    const GlyphSource* label;
};

struct Skin {
    IndexedImage image;  // 800 x 600
    Palette palette;
};

// The skins in true colour; they throw SourceError for a caption that does
// not fit its face.
Canvas paint_grunge(const SkinParams& p, const SkinFonts& fonts);
Canvas paint_carbon(const SkinParams& p, const SkinFonts& fonts);

// The painter of each skin in SKIN_NAMES (skin_params.h), in that order.
using SkinPainter = Canvas (*)(const SkinParams& p, const SkinFonts& fonts);
constexpr SkinPainter SKIN_PAINTERS[] = {paint_grunge, paint_carbon};
static_assert(std::size(SKIN_PAINTERS) == std::size(SKIN_NAMES));
// A painted skin reduced to its own 256 colours.
Skin reduce_skin(const Canvas& c);

// The strip under the menu where the song scroller runs and the note bars
// stand: black, with a faint base line under the 40 bars and a tick at each
// bar's gap. shift moves it down (the Carbon skin draws both 1 and 2 rows lower).
void scroller_and_bar_strip(Canvas& c, int scroller_top, int bar_shift, Rgb base);

// Text on a canvas. The reader font's greys scale the ink colour. Glyphs
// are set `advance` apart and a space takes `space_advance`; fitted text
// sets each glyph by its own ink width plus a one-pixel gap instead.
struct TextLook {
    Rgb ink;
    int style = 1;
    int advance = 9;
    int space_advance = 9;
    bool fitted = false;
};
// Width of the text's ink, from its first inked column to its last.
int reader_text_width(const ReaderFont& font, const std::string& text, const TextLook& look);
// Draws the text with its first inked column at x and the top of the cells at y.
void draw_reader_text(Canvas& c, const ReaderFont& font, const std::string& text, int x, int y, const TextLook& look);
// Throws SourceError for a mini or label font with no glyphs, whose captions
// and labels would all be drawn as blanks; name is "mini" or "label".
void check_caption_font(const GlyphSource& font, const std::string& name);
// Text in a font of whole-pixel designs (the mini and the label font): each
// glyph as wide as its ink, one pixel apart, a space or an unknown character
// 2 pixels.
int mini_text_width(const GlyphSource& mini, const std::string& text);
void draw_mini_text(Canvas& c, const GlyphSource& mini, const std::string& text, int x, int y, Rgb ink);

// Fails with the button's place unless a caption of w x h pixels (shadow or
// outline included) leaves margin_x and margin_y free on every side of the face.
void check_caption_fits(const ButtonFace& b, int w, int h, int margin_x, int margin_y);

}  // namespace art
