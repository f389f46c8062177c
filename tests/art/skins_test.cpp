// The skins: buttons on the reader's button rectangles, dark panels where
// text, bands, bars and the scroll-bar thumb are drawn.
#include <gtest/gtest.h>

#include "art_fixture.h"

namespace art_test {
namespace {

struct Rect {
    int x, y, w, h;
};

// The reader's button table: QUIT, CHARTS, ARTICLES, RULES, HELP, MUTE, MUSIC 1..4.
const char* const CAPTIONS[10] = {"QUIT", "CHARTS", "ARTICLES", "RULES", "HELP", "MUTE", "MUSIC 1", "MUSIC 2", "MUSIC 3", "MUSIC 4"};
const Rect GRUNGE[10] = {{35, 40, 88, 19},  {35, 65, 88, 19},  {35, 90, 88, 19},   {672, 65, 88, 19},  {672, 90, 88, 19},
                         {672, 40, 88, 19}, {9, 132, 57, 19},  {73, 132, 57, 19},  {665, 132, 57, 19}, {729, 132, 57, 19}};
const Rect CARBON[10] = {{25, 49, 76, 19},  {25, 73, 76, 19}, {25, 97, 76, 19},  {698, 73, 76, 19}, {698, 97, 76, 19},
                         {698, 49, 76, 19}, {18, 137, 43, 8}, {79, 137, 44, 8},  {669, 137, 44, 8}, {733, 137, 43, 8}};

struct SkinView {
    const std::vector<uint8_t>& bytes;
    art::Rgb at(int x, int y) const {
        std::size_t i = bytes[768 + static_cast<std::size_t>(y) * 800 + x];
        return {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    }
    int light(int x, int y) const {
        art::Rgb c = at(x, y);
        return (3 * c.r + 6 * c.g + c.b) / 10;
    }
    // mean and maximum lightness over an inclusive rectangle
    std::pair<int, int> light_of(int x0, int y0, int x1, int y1) const {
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

SkinView skin(const char* name) { return SkinView{generated().at(name)}; }

TEST(Skins, ButtonsInTheParametersAreTheReadersButtons) {
    for (int s = 0; s < 2; ++s) {
        std::vector<art::ButtonFace> faces = art::skin_buttons(skin_params(), s == 0 ? "grunge" : "carbon");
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
            for (int x = r.x + 2; x <= r.x + r.w - 2; ++x) {
                edge_contrast += std::abs(v.light(x, r.y) - v.light(x, r.y - 1));
                edge_contrast += std::abs(v.light(x, r.y + r.h) - v.light(x, r.y + r.h + 1));
            }
            for (int y = r.y + 2; y <= r.y + r.h - 2; ++y) {
                edge_contrast += std::abs(v.light(r.x, y) - v.light(r.x - 1, y));
                edge_contrast += std::abs(v.light(r.x + r.w, y) - v.light(r.x + r.w + 1, y));
            }
            int perimeter = 2 * (r.w - 3) + 2 * (r.h - 3);
            EXPECT_GT(edge_contrast / perimeter, 12) << CAPTIONS[i] << " in skin " << s + 1;
            // a caption: bright ink well above the face's own colour, inside the rectangle
            auto [mean, most] = v.light_of(r.x + 2, r.y + 1, r.x + r.w - 2, r.y + r.h - 1);
            EXPECT_GT(most, mean + 60) << CAPTIONS[i] << " in skin " << s + 1;
        }
    }
}

TEST(Skins, PanelsUnderTextAreDark) {
    struct Area {
        const char* what;
        int x0, y0, x1, y1;
        int mean, most;
    };
    const Area grunge[] = {{"menu panel", 144, 40, 651, 145, 20, 40},
                           {"bar strip", 157, 133, 637, 147, 20, 40},
                           {"text panel", 20, 193, 770, 570, 20, 40},
                           {"scroll-bar track", 776, 196, 790, 574, 30, 60}};
    const Area carbon[] = {{"menu panel", 144, 40, 651, 145, 20, 60},
                           {"bar strip", 157, 135, 637, 149, 20, 40},
                           {"text panel", 20, 193, 770, 570, 20, 40},
                           {"scroll-bar track", 781, 196, 795, 574, 30, 70}};
    for (int s = 0; s < 2; ++s) {
        SkinView v = skin(s == 0 ? "skin_grunge.bin" : "skin_carbon.bin");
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
                off += (c.r | c.g | c.b) != 0;
            }
        EXPECT_EQ(off, 0) << name;
    }
}

TEST(Skins, CarbonCarriesTheBannerAtTheTop) {
    SkinView v = skin("skin_carbon.bin");
    int bright = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 240; x < 560; ++x) bright += v.light(x, y) > 160;
    EXPECT_GT(bright, 1500);
}

}  // namespace
}  // namespace art_test
