// The skins: buttons on the reader's button rectangles, dark panels where
// text, bands, bars and the scroll-bar thumb are drawn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "art_fixture.h"

namespace art_test {
namespace {

// Checks the two 800 by 600 skins, partly by reading the finished .bin images through SkinView and
// partly by painting a skin with and without its texts and comparing the canvases. Skin 0 is
// Grunge and 1 is Carbon throughout, and captions, rectangles and faces share one button index
// from 0 to 9. The far edge of a rectangle still belongs to the button, so x = 35 with w = 88
// covers columns 35 to 123. caption_ink() holds painted skins that two of the tests share.
struct Rect {
    int x, y, w, h;
};

// The reader's button table: QUIT, CHARTS, ARTICLES, RULES, HELP, MUTE, MUSIC 1..4.
const char* const CAPTIONS[10] = {"QUIT", "CHARTS",  "ARTICLES", "RULES",   "HELP",
                                  "MUTE", "MUSIC 1", "MUSIC 2",  "MUSIC 3", "MUSIC 4"};
// Rows follow the order of CAPTIONS and not the place on screen: MUTE is sixth although it lies
// above RULES and HELP.
const Rect GRUNGE[10] = {{35, 40, 88, 19},   {35, 65, 88, 19},  {35, 90, 88, 19}, {672, 65, 88, 19},
                         {672, 90, 88, 19},  {672, 40, 88, 19}, {9, 132, 57, 19}, {73, 132, 57, 19},
                         {665, 132, 57, 19}, {729, 132, 57, 19}};
// The music buttons are only 8 high here, so with a margin of 1 their captions have rows 138 to
// 144 to fit into.
const Rect CARBON[10] = {{25, 49, 76, 19},  {25, 73, 76, 19}, {25, 97, 76, 19}, {698, 73, 76, 19}, {698, 97, 76, 19},
                         {698, 49, 76, 19}, {18, 137, 43, 8}, {79, 137, 44, 8}, {669, 137, 44, 8}, {733, 137, 43, 8}};

struct SkinView {
    // Only a reference is held, so the vector has to outlive the view.
    const std::vector<uint8_t>& bytes;
    art::Rgb at(int x, int y) const {
        // The palette takes the first 768 bytes and the indices follow row by row: pixel (10, 2)
        // is byte 768 + 1610 = 2378. Coordinates aren't checked, and an x of 800 would read the
        // next row.
        std::size_t i = bytes[768 + static_cast<std::size_t>(y) * 800 + x];
        return {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    }
    int light(int x, int y) const {
        art::Rgb c = at(x, y);
        // The weights add up to 10, so the result stays within 0 to 255 and a grey keeps its own
        // value.
        return (3 * c.r + 6 * c.g + c.b) / 10;
    }
    // mean and maximum lightness over an inclusive rectangle
    std::pair<int, int> light_of(int x0, int y0, int x1, int y1) const {
        // The rectangle must hold at least one pixel, because the sum is divided by the pixel
        // count. The mean is rounded down.
        long sum = 0;
        int most = 0, n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int l = light(x, y);
                sum += l;
                most = std::max(most, l);
                ++n;
            }
        return {static_cast<int>(sum / n), most};
    }
};

// The view points into what generated() hands out, so that has to be a reference to a map which
// stays alive; at() throws if the name isn't there.
SkinView skin(const char* name) { return SkinView{generated().at(name)}; }

TEST(Skins, ButtonsInTheParametersAreTheReadersButtons) {
    for (int s = 0; s < 2; ++s) {
        std::vector<art::ButtonFace> faces = art::skin_buttons(skin_params(), s == 0 ? "grunge" : "carbon");
        // This has to stop the test, since the loop below indexes ten faces.
        ASSERT_EQ(faces.size(), 10u);
        for (int i = 0; i < 10; ++i) {
            const Rect& r = (s == 0 ? GRUNGE : CARBON)[i];
            EXPECT_EQ(faces[i].caption, CAPTIONS[i]);
            EXPECT_EQ(faces[i].x, r.x);
            EXPECT_EQ(faces[i].y, r.y);
            EXPECT_EQ(faces[i].w, r.w);
            EXPECT_EQ(faces[i].h, r.h);
        }
    }
}

TEST(Skins, EachButtonFaceFillsItsRectangleAndCarriesACaption) {
    for (int s = 0; s < 2; ++s) {
        SkinView v = skin(s == 0 ? "skin_grunge.bin" : "skin_carbon.bin");
        for (int i = 0; i < 10; ++i) {
            const Rect& r = (s == 0 ? GRUNGE : CARBON)[i];
            // the face's own edge is set off from what lies just outside it
            int edge_contrast = 0;
            // Each step compares the outermost pixel of the face with its neighbour outside, above
            // and below here and left and right in the next loop. The ends of each side are left
            // out, so the corners don't count.
            for (int x = r.x + 2; x <= r.x + r.w - 2; ++x) {
                edge_contrast += std::abs(v.light(x, r.y) - v.light(x, r.y - 1));
                edge_contrast += std::abs(v.light(x, r.y + r.h) - v.light(x, r.y + r.h + 1));
            }
            for (int y = r.y + 2; y <= r.y + r.h - 2; ++y) {
                edge_contrast += std::abs(v.light(r.x, y) - v.light(r.x - 1, y));
                edge_contrast += std::abs(v.light(r.x + r.w, y) - v.light(r.x + r.w + 1, y));
            }
            // The number of comparisons made: an 88 by 19 button gives 2 * 85 + 2 * 16 = 202.
            int perimeter = 2 * (r.w - 3) + 2 * (r.h - 3);
            // Absolute differences let an edge be lighter or darker than its surroundings. The
            // division drops the fraction, so the average has to reach 13.
            EXPECT_GT(edge_contrast / perimeter, 12) << CAPTIONS[i] << " in skin " << s + 1;
            // a caption: bright ink well above the face's own colour, inside the rectangle
            auto [mean, most] = v.light_of(r.x + 2, r.y + 1, r.x + r.w - 2, r.y + r.h - 1);
            // The mean includes the caption's own bright pixels, so the gap between the letters
            // and the bare face is wider than the 60 asked for.
            EXPECT_GT(most, mean + 60) << CAPTIONS[i] << " in skin " << s + 1;
        }
    }
}

TEST(Skins, PanelsUnderTextAreDark) {
    struct Area {
        // The corners are inclusive, as light_of() takes them; the last two numbers are upper
        // limits for the mean and for the brightest single pixel.
        const char* what;
        int x0, y0, x1, y1;
        int mean, most;
    };
    const Area grunge[] = {{"menu panel", 144, 40, 651, 145, 20, 40},
                           {"bar strip", 157, 133, 637, 147, 20, 40},
                           {"text panel", 20, 193, 770, 570, 20, 40},
                           {"scroll-bar track", 776, 196, 790, 574, 30, 60}};
    // The bar strip lies 2 rows lower than in Grunge and the scroll-bar track 5 columns further
    // right, so the two tables can't be merged.
    const Area carbon[] = {{"menu panel", 144, 40, 651, 145, 20, 60},
                           {"bar strip", 157, 135, 637, 149, 20, 40},
                           {"text panel", 20, 193, 770, 570, 20, 40},
                           {"scroll-bar track", 781, 196, 795, 574, 30, 70}};
    for (int s = 0; s < 2; ++s) {
        SkinView v = skin(s == 0 ? "skin_grunge.bin" : "skin_carbon.bin");
        // Both tables need the same number of rows: arrays of different lengths are different
        // types, and the range expression would no longer compile.
        for (const Area& a : s == 0 ? grunge : carbon) {
            auto [mean, most] = v.light_of(a.x0, a.y0, a.x1, a.y1);
            EXPECT_LE(mean, a.mean) << a.what << " in skin " << s + 1;
            EXPECT_LE(most, a.most) << a.what << " in skin " << s + 1;
        }
    }
}

TEST(Skins, TextPanelIsTheBlackOfOpaqueTextCells) {
    // Opaque glyph cells paint black; any other panel colour would show a box
    // round every word.
    for (const char* name : {"skin_grunge.bin", "skin_carbon.bin"}) {
        SkinView v = skin(name);
        int off = 0;
        for (int y = 193; y <= 570; ++y)
            for (int x = 20; x <= 770; ++x) {
                art::Rgb c = v.at(x, y);
                // The OR of the channels is 0 only if all three are 0. Pixels are counted and
                // checked once per skin, since the panel has more than 280,000 of them and each
                // could otherwise report its own failure.
                off += (c.r | c.g | c.b) != 0;
            }
        EXPECT_EQ(off, 0) << name;
    }
}

// A skin painted twice, with its captions and without them: the pixels that
// differ are the captions' ink, shadows and outlines included.
struct CaptionInk {
    art::Canvas with, without;
    std::vector<art::ButtonFace> faces;
    bool differs(int x, int y) const {
        const art::Rgb &a = with.px[static_cast<std::size_t>(y) * 800 + x],
                       &b = without.px[static_cast<std::size_t>(y) * 800 + x];
        return a.r != b.r || a.g != b.g || a.b != b.b;
    }
};

const CaptionInk& caption_ink(int skin) {
    // Both skins are painted on the first call, whichever one is asked for, and later calls reuse
    // them. The canvases are shared between tests, so they're handed out as const.
    static const std::array<CaptionInk, 2> inks = [] {
        auto make = [](const char* name, art::Canvas (*paint)(const art::SkinParams&, const art::SkinFonts&)) {
            art::SkinParams blank = skin_params();
            // Parameter keys count buttons from 1 while faces count from 0. Only the text is
            // cleared, in a copy, so the rest of the parameters stays the same and a differing
            // pixel can come only from a caption.
            for (int i = 1; i <= 10; ++i) blank.values[std::string(name) + ".button." + std::to_string(i)].text.clear();
            return CaptionInk{paint(skin_params(), skin_fonts()), paint(blank, skin_fonts()),
                              art::skin_buttons(skin_params(), name)};
        };
        return std::array<CaptionInk, 2>{make("grunge", art::paint_grunge), make("carbon", art::paint_carbon)};
    }();
    return inks[skin];
}

TEST(Skins, CaptionInkStaysOnItsFaceWithAMargin) {
    // For the button at 35, 40 of size 88 by 19, ink may lie in columns 38 to 120 and rows 41 to
    // 58.
    constexpr int MARGIN_X = 3, MARGIN_Y = 1;
    for (int s = 0; s < 2; ++s) {
        const CaptionInk& ink = caption_ink(s);
        int on_face[10] = {}, stray = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (!ink.differs(x, y)) continue;
                bool placed = false;
                for (int i = 0; i < 10; ++i) {
                    const art::ButtonFace& b = ink.faces[static_cast<std::size_t>(i)];
                    if (x >= b.x + MARGIN_X && x <= b.x + b.w - MARGIN_X && y >= b.y + MARGIN_Y &&
                        y <= b.y + b.h - MARGIN_Y) {
                        ++on_face[i];
                        placed = true;
                    }
                }
                // Only the first stray pixel is reported with its place; the total is checked
                // after the scan.
                if (!placed && stray++ == 0)
                    ADD_FAILURE() << "caption ink at " << x << "," << y << " in skin " << s + 1;
            }
        EXPECT_EQ(stray, 0) << "caption pixels off their faces' inner rectangles in skin " << s + 1;
        // Without this lower bound a skin that paints no captions at all would pass, as it has no
        // stray ink either.
        for (int i = 0; i < 10; ++i) EXPECT_GT(on_face[i], 40) << CAPTIONS[i] << " in skin " << s + 1;
    }
}

// Contrast of two colours as the ratio of their relative luminances (sRGB).
double luminance(double r, double g, double b) {
    // Undoes the sRGB curve so that the channel weights apply to linear light. Channels are
    // doubles from 0 to 255 because the callers pass averaged and blended colours; white gives 1
    // and black 0.
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST(Skins, CaptionsReadOnTheirFacesLitOrNot) {
    // The reader blends a lit (selected) button and a hovered button's glow
    // over the face with fixed colours; captions must still stand out.
    struct State {
        const char* what;
        // Share of the blended colour in 256ths; 0 leaves the face as painted, whatever the colour
        // says.
        int alpha;
        art::Rgb colour;
    };
    const State states[2][3] = {
        {{"plain", 0, {}}, {"selected", 125, {125, 70, 20}}, {"full glow", 122, {30, 50, 125}}},
        {{"plain", 0, {}}, {"selected", 95, {100, 150, 250}}, {"full glow", 122, {50, 100, 250}}}};
    for (int s = 0; s < 2; ++s) {
        const CaptionInk& ink = caption_ink(s);
        for (int i = 0; i < 10; ++i) {
            const art::ButtonFace& b = ink.faces[static_cast<std::size_t>(i)];
            // the caption's own strokes: pixels it makes brighter; against the face it covers
            double sum[2][3] = {};
            int n = 0;
            for (int y = b.y; y <= b.y + b.h; ++y)
                for (int x = b.x; x <= b.x + b.w; ++x) {
                    const art::Rgb &a = ink.with.px[static_cast<std::size_t>(y) * 800 + x],
                                   &f = ink.without.px[static_cast<std::size_t>(y) * 800 + x];
                    // Changed pixels that don't get clearly brighter, such as shadows and dark
                    // outlines, are left out, and so are pixels the caption doesn't touch.
                    if (luminance(a.r, a.g, a.b) <= luminance(f.r, f.g, f.b) * 1.5) continue;
                    const int c[2][3] = {{a.r, a.g, a.b}, {f.r, f.g, f.b}};
                    for (int k = 0; k < 2; ++k)
                        for (int ch = 0; ch < 3; ++ch) sum[k][ch] += c[k][ch];
                    ++n;
                }
            // Guards the divisions by n below.
            ASSERT_GT(n, 0) << CAPTIONS[i];
            for (const State& st : states[s]) {
                const int col[3] = {st.colour.r, st.colour.g, st.colour.b};
                double l[2];
                for (int k = 0; k < 2; ++k) {
                    // The state colour is mixed into the average of the caption (k = 0) and of the
                    // face beneath it (k = 1). With alpha 125, a colour channel of 125 over an
                    // average of 200 gives (125 * 125 + 200 * 131) / 256, about 163. The mix is
                    // linear, so blending the average equals averaging the blended pixels.
                    double v[3];
                    for (int ch = 0; ch < 3; ++ch)
                        v[ch] = (col[ch] * st.alpha + sum[k][ch] / n * (256 - st.alpha)) / 256;
                    l[k] = luminance(v[0], v[1], v[2]);
                }
                // 4.5 : 1 for small text; Grunge's lit faces, tinted orange or blue
                // by the blend, 3 : 1; Carbon's keep 4.5 : 1 lit as well
                const double needed = st.alpha == 0 || s == 1 ? 4.5 : 3.0;
                // The caption is on top of the fraction, so it has to be the lighter of the two; a
                // dark caption on a bright face would fail.
                EXPECT_GE((l[0] + 0.05) / (l[1] + 0.05), needed)
                    << CAPTIONS[i] << " " << st.what << " in skin " << s + 1;
            }
        }
    }
}

TEST(Skins, CarbonLabelsStandOnBlackGlass) {
    // SECTIONS, CONTROL and SOUNDTRACK in the 7-pixel label font: the pixels
    // that painting them changes are their plates and their letters, and the
    // letters stand out at 4.5 : 1 against the brightest pixel of the plate.
    art::SkinParams blank = skin_params();
    // As in caption_ink(), only the texts in a copy are cleared, so both canvases agree everywhere
    // outside the labels.
    for (const char* key : {"carbon.label_left", "carbon.label_right", "carbon.label_music"})
        blank.values[key].text.clear();
    const art::Canvas with = art::paint_carbon(skin_params(), skin_fonts());
    const art::Canvas without = art::paint_carbon(blank, skin_fonts());
    const art::Rgb ink = art::param_rgb(skin_params(), "carbon.caption");
    int letters = 0;
    double plate_most = 0;
    for (std::size_t i = 0; i < with.px.size(); ++i) {
        const art::Rgb &a = with.px[i], &b = without.px[i];
        if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
        // Only pixels in the exact caption colour count as letters. Any other changed pixel, a
        // half-blended letter edge included, counts as plate and can raise the brightness the
        // letters are measured against.
        if (a.r == ink.r && a.g == ink.g && a.b == ink.b) ++letters;
        else plate_most = std::max(plate_most, luminance(a.r, a.g, a.b));
    }
    EXPECT_GT(letters, 3 * 60);  // four labels of 7 to 10 letters
    EXPECT_GE((luminance(ink.r, ink.g, ink.b) + 0.05) / (plate_most + 0.05), 4.5);
}

TEST(Skins, CarbonCarriesTheBannerAtTheTop) {
    SkinView v = skin("skin_carbon.bin");
    int bright = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 240; x < 560; ++x) bright += v.light(x, y) > 160;
    // The area holds 320 * 36 = 11,520 pixels, so roughly one in eight has to be bright.
    EXPECT_GT(bright, 1500);
}

}  // namespace
}  // namespace art_test
