// The Grunge skin: dark blue-grey steel plates, rivets, scratches and rust.
#include <algorithm>
#include <cstdlib>

#include "skins.h"

namespace art {
namespace {

struct GrungeLook {
    Rgb steel, panel, rust, caption, face;
    int seed;
};

// Brushed steel: large blotches, fine horizontal grain and a little speckle.
void paint_steel(Canvas& c, const GrungeLook& g) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            int blotch = fractal_noise(x, y, 96, g.seed) - 128;
            int grain = value_noise(x, y * 16, 32, g.seed + 5) - 128;
            int speck = static_cast<int>(hash3(x, y, g.seed + 9) & 15) - 8;
            px_at(c, x, y) = shade(g.steel, blotch / 5 + grain / 14 + speck / 3);
        }
}

// Rust and bare metal where noise fields run high; rust gathers in patches
// along the plate edges, grime in broad dark stains. No two patches look
// stamped from one blob: how deep a patch eats in from the edge, its tone
// (dark red-brown to raw orange) and how coarse its pitting is each follow a
// slow noise field of their own.
void paint_wear(Canvas& c, const GrungeLook& g, int x0, int y0, int x1, int y1) {
    const Rgb dark = shade(mix(g.rust, {70, 26, 16}, 140), -18), raw = mix(g.rust, {196, 112, 44}, 120);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int edge = std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
            int patch = value_noise(x, y, 28, g.seed + 23);
            int depth = 5 + value_noise(x, y, 72, g.seed + 24) * 36 / 255;
            int near_edge = edge < depth ? (depth - edge) * patch * 2 / (depth * 5) : 0;
            int rust = fractal_noise(x, y, 48, g.seed + 21) + near_edge;
            if (rust > 172) {
                int t = std::min(210, (rust - 172) * 6);
                int tone = value_noise(x, y, 34, g.seed + 25);
                Rgb base = tone < 128 ? mix(dark, g.rust, tone * 2) : mix(g.rust, raw, (tone - 128) * 2);
                int coarse = 1 + value_noise(x, y, 60, g.seed + 26) / 86;  // pits of 1, 2 or 3 pixels
                int pit = static_cast<int>(hash3(x / coarse, y / coarse, g.seed + 22) & 31) - 16;
                px_at(c, x, y) = mix(px_at(c, x, y), shade(base, pit), t);
            }
            int grime = fractal_noise(x, y, 128, g.seed + 70);
            if (grime > 140) px_at(c, x, y) = shade(px_at(c, x, y), -(grime - 140) / 3);
            int bare = fractal_noise(x, y, 24, g.seed + 31) + near_edge / 3;
            if (bare > 190) px_at(c, x, y) = shade(px_at(c, x, y), (bare - 190) / 2);
        }
}

// Dark runs of oil or water down from a plate's top edge.
void streaks(Canvas& c, const GrungeLook& g, int count, int x0, int y0, int x1, int y1) {
    Random rnd{static_cast<uint32_t>(g.seed) * 104729u + static_cast<uint32_t>(y0)};
    for (int i = 0; i < count; ++i) {
        int x = rnd.range(x0, x1), len = rnd.range(10, std::max(12, (y1 - y0) / 2)), width = rnd.range(1, 3);
        for (int k = 0; k < len; ++k)
            for (int w = 0; w < width; ++w)
                if (inside(c, x + w, y0 + k))
                    px_at(c, x + w, y0 + k) = shade(px_at(c, x + w, y0 + k), -18 * (len - k) / len - 2);
    }
}

// Yellow and black warning stripes, worn at the edges.
void hazard(Canvas& c, const GrungeLook& g, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            bool yellow = ((x + y) / 8) % 2 == 0;
            Rgb paint = yellow ? Rgb{170, 138, 40} : Rgb{18, 18, 20};
            int wear = fractal_noise(x, y, 16, g.seed + 80);
            if (wear < 150) px_at(c, x, y) = mix(px_at(c, x, y), paint, 200 - std::max(0, wear - 100) * 3);
        }
    bevel(c, x0, y0, x1, y1, 1, -30);
}

// A plate: steel with its own wear, bevelled, an engraved seam around it.
void plate(Canvas& c, const GrungeLook& g, int x0, int y0, int x1, int y1) {
    paint_wear(c, g, x0, y0, x1, y1);
    bevel(c, x0, y0, x1, y1, 2, 26);
    for (int x = x0; x <= x1; ++x) {
        px_at(c, x, y0) = shade(px_at(c, x, y0), -50);
        if (y1 + 1 < c.height) px_at(c, x, y1 + 1) = shade(px_at(c, x, y1 + 1), 12);
    }
    for (int y = y0; y <= y1; ++y) {
        px_at(c, x0, y) = shade(px_at(c, x0, y), -50);
        if (x1 + 1 < c.width) px_at(c, x1 + 1, y) = shade(px_at(c, x1 + 1, y), 12);
    }
}

void scratches(Canvas& c, const GrungeLook& g, int count, int x0, int y0, int x1, int y1) {
    Random rnd{static_cast<uint32_t>(g.seed) * 7919u + 1u};
    for (int i = 0; i < count; ++i) {
        int x = rnd.range(x0, x1), y = rnd.range(y0, y1);
        int len = rnd.range(6, 46), dx = rnd.range(-len, len), dy = rnd.range(-len / 3, len / 3);
        line(c, x, y, x + dx, y + dy, {190, 200, 215}, rnd.range(30, 80));
        line(c, x, y + 1, x + dx, y + dy + 1, {0, 0, 0}, rnd.range(20, 50));
    }
}

// A rivet with a rust run below it now and then: each run of its own
// length, width, tone and wander.
void rivet_with_drip(Canvas& c, const GrungeLook& g, int x, int y, uint32_t salt) {
    if (hash3(x, y, g.seed + 40) % 3 == 0) {
        uint32_t h = hash3(x, y, g.seed + 41);
        int len = 8 + static_cast<int>((h >> 4) % 24), half = static_cast<int>((h >> 9) % 3);
        Rgb tone = mix(g.rust, (h >> 12) % 2 ? Rgb{70, 26, 16} : Rgb{196, 112, 44}, static_cast<int>((h >> 13) % 120));
        int drift = 0;
        for (int k = 0; k < len; ++k) {
            if (k % 5 == 4) drift += static_cast<int>(hash3(x, y + k, g.seed + 42) % 3) - 1;
            int wide = half + (k < len / 3 ? 1 : 0);
            for (int w = -wide; w <= wide; ++w)
                if (inside(c, x + drift + w, y + 3 + k))
                    px_at(c, x + drift + w, y + 3 + k) = mix(px_at(c, x + drift + w, y + 3 + k), tone,
                                                             (len - k) * 150 / len / (w == 0 ? 1 : 1 + std::abs(w)));
        }
    }
    rivet(c, x, y, 3, shade(g.steel, 18 + static_cast<int>(salt % 7)));
}

// A sunk screen, a bevel that falls inwards round it: plain black, or dark
// with faint scan lines.
void screen(Canvas& c, const GrungeLook& g, int x0, int y0, int x1, int y1, int rim, bool black) {
    bevel(c, x0 - rim, y0 - rim, x1 + rim, y1 + rim, rim, -40);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (black) {
                px_at(c, x, y) = {0, 0, 0};
                continue;
            }
            int n = value_noise(x, y, 40, g.seed + 50) / 86 - 1;
            int scan = (y % 2 == 0) ? 0 : -1;
            px_at(c, x, y) = shade(g.panel, n + scan);
        }
}

// A raised frame four pixels wide: bright on its outer top-left edge, with a
// dark line where it meets the plate.
void lip(Canvas& c, int x0, int y0, int x1, int y1) {
    bevel(c, x0, y0, x1, y1, 4, 30);
    for (int x = x0 - 1; x <= x1 + 1; ++x) {
        if (inside(c, x, y0 - 1)) px_at(c, x, y0 - 1) = shade(px_at(c, x, y0 - 1), -40);
        if (inside(c, x, y1 + 1)) px_at(c, x, y1 + 1) = shade(px_at(c, x, y1 + 1), -60);
    }
    for (int y = y0; y <= y1; ++y) {
        if (inside(c, x0 - 1, y)) px_at(c, x0 - 1, y) = shade(px_at(c, x0 - 1, y), -40);
        if (inside(c, x1 + 1, y)) px_at(c, x1 + 1, y) = shade(px_at(c, x1 + 1, y), -60);
    }
}

// Text with a dark line all round its strokes: it keeps its edge against
// the face in every state of the button, lit or not.
void outlined_text(Canvas& c, const ReaderFont& font, const std::string& text, int x, int y, const TextLook& look,
                   Rgb outline) {
    TextLook dark = look;
    dark.ink = outline;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) draw_reader_text(c, font, text, x + dx, y + dy, dark);
    draw_reader_text(c, font, text, x, y, look);
}

void button_face(Canvas& c, const GrungeLook& g, const SkinFonts& f, const ButtonFace& b) {
    int x1 = b.x + b.w, y1 = b.y + b.h;
    // the slot the face sits in, one pixel outside the rectangle
    for (int x = b.x - 1; x <= x1 + 1; ++x) {
        px_at(c, x, b.y - 1) = {4, 5, 8};
        px_at(c, x, y1 + 1) = shade(px_at(c, x, y1 + 1), 20);
    }
    for (int y = b.y - 1; y <= y1 + 1; ++y) {
        px_at(c, b.x - 1, y) = {4, 5, 8};
        px_at(c, x1 + 1, y) = shade(px_at(c, x1 + 1, y), 20);
    }
    for (int y = b.y; y <= y1; ++y)
        for (int x = b.x; x <= x1; ++x) {
            int grain = value_noise(x, y * 16, 16, g.seed + 60) / 32 - 4;
            int fall = (y - b.y) * 10 / (b.h + 1);  // a little darker towards the bottom
            px_at(c, x, y) = shade(g.face, grain - fall);
        }
    bevel(c, b.x, b.y, x1, y1, 2, 30);
    // caps are 8 rows tall from cell row 1; the outline adds a pixel all round
    TextLook look{g.caption, 1, 8, 4, true};
    int tw = reader_text_width(*f.reader, b.caption, look);
    check_caption_fits(b, tw + 2, 10, 3, 2);
    int tx = b.x + (b.w + 1 - tw) / 2, ty = b.y + (b.h + 1 - 8) / 2 - 1;
    outlined_text(c, *f.reader, b.caption, tx, ty, look, {6, 7, 10});
}

}  // namespace

Canvas paint_grunge(const SkinParams& p, const SkinFonts& f) {
    GrungeLook g{param_rgb(p, "grunge.steel"),   param_rgb(p, "grunge.panel"), param_rgb(p, "grunge.rust"),
                 param_rgb(p, "grunge.caption"), param_rgb(p, "grunge.face"),  param_int(p, "grunge.seed")};
    Canvas c = make_canvas(SKIN_W, SKIN_H, g.steel);
    paint_steel(c, g);
    // plates: the top deck, the main deck and the foot
    plate(c, g, 0, 0, 799, 180);
    plate(c, g, 0, 181, 799, 579);
    plate(c, g, 0, 580, 799, 599);
    streaks(c, g, 14, 0, 1, 799, 180);
    streaks(c, g, 22, 0, 182, 799, 579);
    scratches(c, g, param_int(p, "grunge.scratches"), 0, 0, 799, 599);
    hazard(c, g, 560, 584, 772, 595);
    // rivets along the plate edges
    const int spacing = param_int(p, "grunge.rivet_spacing");
    for (int x = 24; x <= 780; x += spacing) {
        if (x < 280 || x > 520) rivet_with_drip(c, g, x, 8, static_cast<uint32_t>(x));
        rivet_with_drip(c, g, x, 171, static_cast<uint32_t>(x + 1));
        if (x > 250 && x < 540)
            rivet_with_drip(c, g, x, 589, static_cast<uint32_t>(x + 2));  // clear of the small print and stripes
    }
    for (int y = 214; y <= 560; y += spacing) rivet_with_drip(c, g, 8, y, static_cast<uint32_t>(y));
    // raised lips around the screens, then the centre menu screen with the
    // song scroller and the bars below it
    lip(c, 132, 28, 663, 161);
    lip(c, 11, 184, 798, 578);
    screen(c, g, 140, 36, 655, 153, 4, false);
    scroller_and_bar_strip(c, 123, 0, shade(g.panel, 26));
    // the text panel, black as the cells of the text drawn on it, and the
    // scroll-bar groove beside it
    screen(c, g, 20, 192, 770, 570, 4, true);
    screen(c, g, 775, 195, 791, 575, 2, false);
    for (int y = 199; y <= 571; ++y) px_at(c, 783, y) = shade(g.panel, 14);
    for (const ButtonFace& b : skin_buttons(p, "grunge")) button_face(c, g, f, b);
    // the maker's plate on the top deck with the name stamped into it: dark,
    // evenly spaced letters cut into lighter steel, lit along their lower edges
    const std::string& name = param_text(p, "grunge.stamp");
    TextLook stamp{{12, 14, 18}, 1, 11, 8};
    int sw = reader_text_width(*f.reader, name, stamp), sx = 400 - sw / 2;
    plate(c, g, sx - 24, 5, sx + sw + 23, 27);
    blend_rect(c, sx - 20, 8, sx + sw + 19, 24, shade(g.steel, 40), 170);
    rivet(c, sx - 14, 16, 2, shade(g.steel, 20));
    rivet(c, sx + sw + 13, 16, 2, shade(g.steel, 20));
    draw_reader_text(c, *f.reader, name, sx + 1, 12, TextLook{shade(g.steel, 100), 1, 11, 8});
    draw_reader_text(c, *f.reader, name, sx, 11, stamp);
    std::string foot = param_text(p, "grunge.footer");
    draw_mini_text(c, *f.mini, foot, 30, 587, {8, 9, 12});
    draw_mini_text(c, *f.mini, foot, 29, 586, shade(g.caption, -40));
    return c;
}

}  // namespace art
