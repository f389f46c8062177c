#pragma once
// The two reader skins, painted in true colour by code from the parameters
// in assets/art/skins.txt, then reduced to 256 colours.
#include <map>
#include <string>

#include "art_image.h"
#include "canvas.h"
#include "glyph_source.h"
#include "intro_font.h"
#include "reader_font.h"

namespace art {

constexpr int SKIN_W = 800;
constexpr int SKIN_H = 600;
constexpr int MINI_W = 5;  // mini font design cell
constexpr int MINI_H = 5;

// "key = value" lines; '#' starts a comment.
struct SkinParams {
    std::map<std::string, std::string> values;
    std::string file;
};
SkinParams load_skin_params(const std::string& path);
SkinParams parse_skin_params(const std::string& text, const std::string& file);
int param_int(const SkinParams& p, const std::string& key);
// An integer that must lie in lo..hi.
int param_int_in(const SkinParams& p, const std::string& key, int lo, int hi);
// A text of at most max_length characters.
std::string param_text_up_to(const SkinParams& p, const std::string& key, std::size_t max_length);
Rgb param_rgb(const SkinParams& p, const std::string& key);
std::string param_text(const SkinParams& p, const std::string& key);

// One button face: its caption and its rectangle, inclusive of x + w and y + h.
struct ButtonFace {
    std::string caption;
    int x = 0, y = 0, w = 0, h = 0;
};
// Buttons 1..10 of a skin ("grunge" or "carbon") from the parameters.
std::vector<ButtonFace> skin_buttons(const SkinParams& p, const std::string& skin);

struct SkinFonts {
    const ReaderFont* reader;
    const IntroFont* intro;
    const GlyphSource* mini;
};

struct Skin {
    IndexedImage image;  // 800 x 600
    Palette palette;
};

Skin make_grunge(const SkinParams& p, const SkinFonts& fonts);
Skin make_carbon(const SkinParams& p, const SkinFonts& fonts);

// The strip under the menu where the song scroller runs and the note bars
// stand: black, with a faint base line under the 40 bars and a tick at each
// bar's gap. shift moves it down (the Carbon skin draws both 1 and 2 rows lower).
void scroller_and_bar_strip(Canvas& c, int scroller_top, int bar_shift, Rgb base);

// Text on a canvas. The reader font's greys scale the ink colour; advance is
// the pitch from one character to the next (a space takes space_advance).
struct TextLook {
    Rgb ink;
    int style = 1;
    int advance = 9;
    int space_advance = 9;
};
int reader_text_width(const std::string& text, const TextLook& look);
void draw_reader_text(Canvas& c, const ReaderFont& font, const std::string& text, int x, int y, const TextLook& look);
int mini_text_width(const GlyphSource& mini, const std::string& text);
void draw_mini_text(Canvas& c, const GlyphSource& mini, const std::string& text, int x, int y, Rgb ink);

}  // namespace art
