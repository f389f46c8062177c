// The Carbon skin: carbon-fibre panels, chrome rims, blue light and the
// magazine's name as a banner across the top.
#include <algorithm>

#include "skins.h"

namespace art {
namespace {

struct CarbonLook {
    Rgb weave_dark, weave_light, panel, accent, caption, face;
    int seed;
};

// 2 x 2 twill of 4-pixel tows: every visible stretch of tow is two tiles
// long, rounded across and along its length, and the tows running across
// catch more light than those running down. A broad sheen runs diagonally.
void paint_weave(Canvas& c, const CarbonLook& k, int x0, int y0, int x1, int y1) {
    static constexpr int ACROSS[4] = {90, 220, 256, 170};
    static constexpr int ALONG[8] = {120, 190, 235, 256, 256, 235, 190, 120};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int tx = x / 4, ty = y / 4, phase = (tx + ty) & 3;
            bool across = phase < 2;
            int first = across ? phase == 0 : phase == 2;  // first tile of its stretch
            int along = (first ? 0 : 4) + (across ? x % 4 : y % 4);
            int lit = ACROSS[across ? y % 4 : x % 4] * ALONG[along] / 256;
            if (!across) lit = lit * 5 / 8;
            int sheen = std::max(0, 140 - std::abs(((x + 2 * y) % 1000) - 500) / 2);
            int t = std::clamp(lit * 3 / 4 + sheen / 3, 0, 256);
            int n = value_noise(x, y, 64, k.seed) / 50 - 2;
            px_at(c, x, y) = shade(mix(k.weave_dark, k.weave_light, t), n);
        }
}

// A polished rim: bright on top, dark below, width pixels outside the box.
void chrome_rim(Canvas& c, int x0, int y0, int x1, int y1, int width) {
    for (int i = 1; i <= width; ++i) {
        int lo = 200 - i * 40, hi = 120 - i * 20;
        for (int x = x0 - i; x <= x1 + i; ++x) {
            if (inside(c, x, y0 - i)) px_at(c, x, y0 - i) = {lo, lo + 2, lo + 8};
            if (inside(c, x, y1 + i)) px_at(c, x, y1 + i) = {hi / 2, hi / 2, hi / 2 + 6};
        }
        for (int y = y0 - i; y <= y1 + i; ++y) {
            int t = (y - y0 + i) * 256 / (y1 - y0 + 2 * i + 1);
            Rgb side = mix({lo, lo + 2, lo + 8}, {hi / 2, hi / 2, hi / 2 + 6}, t);
            if (inside(c, x0 - i, y)) px_at(c, x0 - i, y) = side;
            if (inside(c, x1 + i, y)) px_at(c, x1 + i, y) = side;
        }
    }
}

// Black glass: a faint gradient and a gloss line along the top.
void glass(Canvas& c, const CarbonLook& k, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int d = (y - y0) * 6 / (y1 - y0 + 1);
            px_at(c, x, y) = shade(k.panel, 4 - d + static_cast<int>(hash3(x, y, k.seed + 3) & 3) - 1);
        }
    for (int x = x0; x <= x1; ++x) px_at(c, x, y0) = mix(px_at(c, x, y0), k.accent, 90);
}

void hex_screw(Canvas& c, int cx, int cy) {
    rivet(c, cx, cy, 3, {120, 124, 132});
    for (int d = -1; d <= 1; ++d) px_at(c, cx + d, cy) = {30, 32, 36};
    px_at(c, cx, cy - 1) = {30, 32, 36};
    px_at(c, cx, cy + 1) = {30, 32, 36};
}

// A blue light in a seam, fading to both ends of the screen.
void glow_line(Canvas& c, const CarbonLook& k, int y) {
    for (int x = 0; x < c.width; ++x) {
        int fade = 256 - std::abs(x - 400) * 256 / 460;
        for (int d = -2; d <= 2; ++d) {
            int t = fade * (d == 0 ? 230 : (std::abs(d) == 1 ? 90 : 30)) / 256;
            if (inside(c, x, y + d)) px_at(c, x, y + d) = mix(px_at(c, x, y + d), shade(k.accent, d == 0 ? 60 : 0), t);
        }
    }
}

void button_face(Canvas& c, const CarbonLook& k, const SkinFonts& f, const ButtonFace& b) {
    int x1 = b.x + b.w, y1 = b.y + b.h;
    chrome_rim(c, b.x, b.y, x1, y1, 1);
    for (int y = b.y; y <= y1; ++y)
        for (int x = b.x; x <= x1; ++x) {
            int t = (y - b.y) * 256 / (b.h + 1);
            Rgb top = shade(k.face, 26), bottom = shade(k.face, -10);
            px_at(c, x, y) = y - b.y < (b.h + 1) / 2 ? mix(top, k.face, t * 2) : mix(k.face, bottom, (t - 128) * 2);
        }
    for (int x = b.x + 1; x < x1; ++x) px_at(c, x, b.y) = shade(k.face, 60);
    if (b.h >= 12) {
        TextLook look{k.caption, 1, 8, 5};
        int tw = reader_text_width(*f.reader, b.caption, look);
        check_caption_fits(b, tw + 1, 9, 3, 1);  // caps 8 rows tall, shadow one pixel down and right
        int tx = b.x + (b.w + 1 - tw) / 2, ty = b.y + (b.h + 1 - 8) / 2 - 1;
        draw_reader_text(c, *f.reader, b.caption, tx + 1, ty + 1, TextLook{{0, 0, 0}, 1, 8, 5});
        draw_reader_text(c, *f.reader, b.caption, tx, ty, look);
    } else {
        // A face 8 pixels high holds the 7-pixel label font between one-pixel
        // margins, with no room for a shadow: the caption's own contrast carries it.
        int tw = mini_text_width(*f.label, b.caption);
        check_caption_fits(b, tw, LABEL_H, 3, 1);
        int tx = b.x + (b.w + 1 - tw) / 2, ty = b.y + (b.h + 1 - LABEL_H) / 2;
        draw_mini_text(c, *f.label, b.caption, tx, ty, k.caption);
    }
}

// A label in the label font on black glass two pixels wider on each side and
// one pixel taller above and below; an empty label leaves the weave as it is.
void label_plate(Canvas& c, const CarbonLook& k, const GlyphSource& font, const std::string& text, int x, int y) {
    if (text.empty()) return;
    const int w = mini_text_width(font, text);
    glass(c, k, x - 2, y - 1, x + w + 1, y + LABEL_H);
    draw_mini_text(c, font, text, x, y, k.caption);
}

// The name in the intro font: chrome that turns at its middle, a dark outline
// and a blue glow below.
void banner(Canvas& c, const CarbonLook& k, const IntroFont& font, const std::string& name, int top) {
    int w = static_cast<int>(name.size()) * INTRO_GLYPH - 4;
    int left = 400 - w / 2;
    auto set = [&](int ch, int x, int y) {
        int code = static_cast<unsigned char>(name[static_cast<std::size_t>(ch)]);
        if (code < 32 || code > 90) return false;
        return at(font.image, (code - 32) * INTRO_GLYPH + x, y) != 0;
    };
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t ch = 0; ch < name.size(); ++ch)
            for (int y = 0; y < INTRO_GLYPH; ++y)
                for (int x = 0; x < INTRO_GLYPH; ++x) {
                    if (!set(static_cast<int>(ch), x, y)) continue;
                    int px = left + static_cast<int>(ch) * INTRO_GLYPH + x, py = top + y;
                    if (pass == 0) {
                        for (int d = 1; d <= 3; ++d)
                            if (inside(c, px + d, py + d))
                                px_at(c, px + d, py + d) = mix(px_at(c, px + d, py + d), k.accent, 120 - d * 30);
                    } else if (pass == 1) {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if (inside(c, px + dx, py + dy)) px_at(c, px + dx, py + dy) = {6, 6, 10};
                    } else if (inside(c, px, py)) {
                        // sky above the horizon half way down the letters, ground below it
                        int h = y - INTRO_INK_TOP, half = (INTRO_INK_BOTTOM + 1 - INTRO_INK_TOP) / 2;
                        int t = h < half ? 255 - h * 10 : 60 + (h - half) * 14;
                        Rgb col = h < half ? mix({60, 70, 96}, {250, 252, 255}, t)
                                           : mix({40, 44, 60}, {200, 214, 240}, std::min(256, t));
                        px_at(c, px, py) = col;
                    }
                }
}

}  // namespace

Canvas paint_carbon(const SkinParams& p, const SkinFonts& f) {
    CarbonLook k{param_rgb(p, "carbon.weave_dark"), param_rgb(p, "carbon.weave_light"), param_rgb(p, "carbon.panel"),
                 param_rgb(p, "carbon.accent"),     param_rgb(p, "carbon.caption"),     param_rgb(p, "carbon.face"),
                 param_int(p, "carbon.seed")};
    Canvas c = make_canvas(SKIN_W, SKIN_H, k.weave_dark);
    paint_weave(c, k, 0, 0, 799, 599);
    // panel seams: a dark groove with a bright lip below it
    for (int x = 0; x < 800; ++x) {
        px_at(c, x, 176) = {8, 8, 10};
        px_at(c, x, 177) = shade(px_at(c, x, 177), 40);
        px_at(c, x, 582) = {8, 8, 10};
        px_at(c, x, 583) = shade(px_at(c, x, 583), 40);
    }
    glow_line(c, k, 176);
    glow_line(c, k, 582);
    for (int x : {6, 793})
        for (int y : {6, 170, 190, 576, 592}) hex_screw(c, x, y);
    // the banner plate and the name on it
    glass(c, k, 232, 1, 567, 33);
    chrome_rim(c, 232, 1, 567, 33, 1);
    // ten letters fill the plate; their bodies stand on its rows 5..28
    banner(c, k, *f.intro, param_text(p, "carbon.banner"), 5 - INTRO_INK_TOP);
    // the menu screen, the text panel and the scroll-bar groove
    glass(c, k, 140, 38, 655, 153);
    chrome_rim(c, 140, 38, 655, 153, 2);
    scroller_and_bar_strip(c, 124, 2, mix(k.panel, k.accent, 90));
    // the text panel is black, as the cells of the text drawn on it
    fill_rect(c, 20, 192, 770, 570, {0, 0, 0});
    chrome_rim(c, 20, 192, 770, 570, 2);
    glass(c, k, 780, 195, 796, 575);
    chrome_rim(c, 780, 195, 796, 575, 1);
    for (int y = 197; y <= 573; ++y) px_at(c, 788, y) = mix(px_at(c, 788, y), k.accent, 60);
    for (const ButtonFace& b : skin_buttons(p, "carbon")) button_face(c, k, f, b);
    // labels over the button groups, each on a strip of black glass: the weave
    // behind them is too busy for letters 7 pixels high
    label_plate(c, k, *f.label, param_text(p, "carbon.label_left"), 26, 40);
    std::string right = param_text(p, "carbon.label_right");
    label_plate(c, k, *f.label, right, 775 - mini_text_width(*f.label, right), 40);
    std::string music = param_text(p, "carbon.label_music");
    label_plate(c, k, *f.label, music, 71 - mini_text_width(*f.label, music) / 2, 127);
    label_plate(c, k, *f.label, music, 723 - mini_text_width(*f.label, music) / 2, 127);
    // small print
    std::string foot = param_text(p, "carbon.footer");
    draw_mini_text(c, *f.mini, foot, 24, 589, shade(k.caption, -60));
    std::string tag = param_text(p, "carbon.tag");
    draw_mini_text(c, *f.mini, tag, 776 - mini_text_width(*f.mini, tag), 589, k.accent);
    return c;
}

}  // namespace art
