// The small facilities everything stands on: key words, the random
// sequence, the drawing primitives, the skins and the display conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "base/input.h"
#include "base/platform.h"
#include "display/row_converters.h"
#include "render/primitives.h"
#include "render/skin.h"
#include "support/scripted_platform.h"
#include "support/converter_bytes.h"

namespace {

uint32_t rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// A script of one key over steps and queries: a step hands the key as P
// (went down, is down), H (held, no new press), T (went down and is up
// again) or U (up); a query then asks N or n (a new press: yes or no) or A
// or a (active: yes or no). Each query clears the press for the next.
void run_key_script(const char* script) {
    // One PolledInput lives through the whole script, so a press waits in it until a query takes
    // it, while each step's FrameInput is made anew.
    PolledInput polled;
    for (const char* c = script; *c; ++c) {
        FrameInput in;
        const int at = static_cast<int>(c - script);
        switch (*c) {
        case 'P':
        case 'H':
        case 'T':
        case 'U':
            in.key_down[VK_F3] = *c == 'P' || *c == 'H';
            in.key_pressed[VK_F3] = *c == 'P' || *c == 'T';
            take_input(polled, in);
            break;
        case 'N':
        case 'n': EXPECT_EQ(key_newly_pressed(polled, VK_F3), *c == 'N') << "at " << at << " of " << script; break;
        case 'A':
        case 'a': EXPECT_EQ(key_active(polled, VK_F3), *c == 'A') << "at " << at << " of " << script; break;
        default: break;
        }
    }
}

TEST(Keys, NewPressIsSeenOnceAndHeldKeyStaysActive) {
    // In TnTAa the key is up after each T, so the first query finds no new press but still uses it
    // up; the second tap then counts as active once. In PNHnPN the second P comes with no release
    // step before it and is still a new press.
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"a new press once, then held", "PNnAHnA"},
        {"a press kept through steps that ask nothing", "PHHHN"},
        {"a press asked for once it is up again is no new press", "PUna"},
        {"a tap between two steps is active once", "TnTAa"},
        {"up is nothing, held is active", "UnaHnA"},
        {"a second press while held", "PNHnPN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_key_script(c.script);
    }
}

TEST(RandomSequence, ClassicGeneratorFromAFixedStart) {
    // An unseeded Random must give the first values of the Microsoft C runtime's rand from its
    // default seed. Each is a 15-bit number over 32768, so the result lies in [0, 1) and is exact
    // in a double.
    Random r;
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int k : expected) EXPECT_DOUBLE_EQ(random_unit(r), k / 32768.0);
    Random a, b;
    seed_random(a, 1234.9);
    seed_random(b, 1234.0);
    EXPECT_DOUBLE_EQ(random_unit(a), random_unit(b));
}

TEST(RandomSequence, StartTuneIsAlwaysOneToTwelve) {
    for (int t = 0; t < 5000; ++t) {
        Random r;
        seed_random(r, t * 7.31);
        // The largest unit value is 32767 / 32768; times 12 that is 11.9996, whose floor plus 1 is
        // 12, so 13 cannot come out.
        const int tune = static_cast<int>(std::floor(random_unit(r) * 12.0)) + 1;
        ASSERT_GE(tune, 1);
        ASSERT_LE(tune, 12);
    }
}

struct Picture : ::testing::Test {
    std::unique_ptr<Framebuffer> fb = std::make_unique<Framebuffer>();
    // Compares the whole framebuffer with the background, so writes outside the expected area
    // count too. A test that does not clear first needs a new framebuffer to be black.
    int changed_pixels(uint32_t background) const {
        int n = 0;
        for (uint32_t p : fb->pixels) n += p != background;
        return n;
    }
};

TEST_F(Picture, BlendRectIsInclusiveAndExact) {
    // Extents of 0 cover one pixel, since both ends are included. The weight is 125 of 256 and the
    // fraction is dropped: 125 x 125 >> 8 = 61, 70 x 125 >> 8 = 34, 20 x 125 >> 8 = 9.
    blend_rect(*fb, 10, 10, 0, 0, 125, 125, 70, 20);
    EXPECT_EQ(changed_pixels(0), 1);
    EXPECT_EQ(pixel_at(*fb, 10, 10), rgb(61, 34, 9));

    clear_framebuffer(*fb, rgb(200, 100, 50));
    // From column 100 an extent of 245 reaches 345, which makes 246 columns; 10 more rows from 200
    // make 11. The two weights, 60 and 196, add up to 256.
    blend_rect(*fb, 100, 200, 245, 10, 60, 100, 100, 100);
    EXPECT_EQ(changed_pixels(rgb(200, 100, 50)), 246 * 11);
    EXPECT_EQ(pixel_at(*fb, 345, 210),
              rgb((100 * 60 + 200 * 196) >> 8, (100 * 60 + 100 * 196) >> 8, (100 * 60 + 50 * 196) >> 8));

    // Weight 0 must return the old pixel exactly: 200 x 256 >> 8 is 200.
    blend_rect(*fb, 0, 0, 799, 599, 0, 255, 255, 255);
    EXPECT_EQ(pixel_at(*fb, 0, 0), rgb(200, 100, 50));
}

TEST_F(Picture, LineBandStylesAndWidths) {
    struct Case {
        int code;
        uint32_t centre, edge;
        int last_column;
    };
    // From column 20, 750 columns end at 769, while the rainbow, code 8, takes one more and ends
    // at 770. Its two colours depend on the clock and are not checked here.
    const Case cases[] = {{1, 0xFFFFFF, 0x888888, 769}, {2, 0xFF0000, 0x880000, 769}, {4, 0x0000FF, 0x000088, 769},
                          {5, 0xFFFF00, 0x888800, 769}, {7, 0xFF00FF, 0x880088, 769}, {8, 0, 0, 770}};
    for (const Case& c : cases) {
        clear_framebuffer(*fb, 0x123456);
        draw_line_band(*fb, 0.0, 300, 20, 750, c.code);
        EXPECT_EQ(changed_pixels(0x123456), 3 * (c.last_column - 19)) << c.code;
        EXPECT_NE(pixel_at(*fb, c.last_column, 300), 0x123456u) << c.code;
        EXPECT_EQ(pixel_at(*fb, c.last_column + 1, 300), 0x123456u) << c.code;
        if (c.code != 8) {
            EXPECT_EQ(pixel_at(*fb, 20, 300), c.centre);
            EXPECT_EQ(pixel_at(*fb, 400, 299), c.edge);
            EXPECT_EQ(pixel_at(*fb, 400, 301), c.edge);
        }
    }
    for (int code : {0, 9, -1}) {
        clear_framebuffer(*fb, 0x123456);
        draw_line_band(*fb, 0.0, 300, 20, 750, code);
        EXPECT_EQ(changed_pixels(0x123456), 0) << code;
    }
}

TEST_F(Picture, RainbowBandStartsFromTheAnimationClock) {
    draw_line_band(*fb, 0.0, 100, 20, 750, 8);
    // At column 0 and clock 0 red is sin 0 = 0, which leaves the centre value 125; green is sin
    // 0.96 x 124 + 125 = 226.6, rounded to 227. The rows on either side use 64 and 65 instead, so
    // their green is 117.
    EXPECT_EQ(pixel_at(*fb, 20, 100), rgb(125, 227, 202));
    EXPECT_EQ(pixel_at(*fb, 20, 99), rgb(65, 117, 105));
    EXPECT_EQ(pixel_at(*fb, 20, 101), rgb(65, 117, 105));
    // The colours drift along the band: column k at clock 0 is column 0 at clock k.
    const uint32_t later = pixel_at(*fb, 120, 100);
    // Column 120 lies 100 past the band's start, and its colour had to be read before this draw
    // replaces it.
    draw_line_band(*fb, 100.0, 100, 20, 750, 8);
    EXPECT_EQ(pixel_at(*fb, 20, 100), later);
}

TEST(RainbowColours, EveryColumnIsItsSinesRoundedAtAnyClock) {
    // Stepped sines must round exactly as the library's sines would, also
    // late in a long run and when a frame's colours are made in two parts.
    const auto expected = [](double t, double scale, double centre) {
        // 124 around 125 stays within 1 to 249, and 64 around 65 within 1 to 129, so the cast to
        // unsigned never sees a negative value and no channel spills into another.
        const auto c = [&](double sine) { return static_cast<uint32_t>(std::nearbyint(sine * scale + centre)); };
        return c(std::sin(0.01 * t)) << 16 | c(std::sin(0.012 * t + 0.96)) << 8 | c(std::sin(0.013 * t + 2.47));
    };
    std::vector<uint32_t> centre(751), edge(751);
    for (const double clock : {0.0, 0.37, 4.0, 1234.5678, 98765.4321, 3.6e6 + 0.123, 8.64e8 + 0.5}) {
        // Both calls get the same array starts, so colours land at the column's own index and the
        // second call carries on at 508. The end column is excluded.
        rainbow_colours(clock, 0, 508, centre.data(), edge.data());
        rainbow_colours(clock, 508, 751, centre.data(), edge.data());
        int wrong = 0;
        for (int k = 0; k < 751; ++k) {
            wrong += centre[k] != expected(clock + k, 124.0, 125.0);
            wrong += edge[k] != expected(clock + k, 64.0, 65.0);
        }
        EXPECT_EQ(wrong, 0) << "clock " << clock;
    }
}

TEST_F(Picture, SkinsConvertThroughTheirPalettesAndAnyOtherSkinIsCarbon) {
    std::vector<uint8_t> grunge(768 + 480000, 0), carbon(768 + 480000, 0);
    grunge[3 * 7] = 10, grunge[3 * 7 + 1] = 20, grunge[3 * 7 + 2] = 30;
    carbon[3 * 9 + 2] = 0xFF;
    // Grunge colours only its last pixel and carbon only its first, so the two corners tell which
    // skin was drawn. The indexes follow the 768 palette bytes, row by row.
    grunge[768 + 599 * 800 + 799] = 7;
    carbon[768 + 0] = 9;
    Skins skins;
    prepare_skins(skins, {grunge.data(), grunge.size()}, {carbon.data(), carbon.size()});
    convert_skin_region(skins, 0, 0, 799, 599, 0, 0);
    blit_skin(*fb, skins, 1);
    EXPECT_EQ(pixel_at(*fb, 799, 599), rgb(10, 20, 30));
    EXPECT_EQ(pixel_at(*fb, 0, 0), 0u);
    blit_skin(*fb, skins, 3);
    EXPECT_EQ(pixel_at(*fb, 0, 0), 0xFFu);
    EXPECT_EQ(pixel_at(*fb, 799, 599), 0u);
}

TEST(RowConverters, EachFormatPacksItsChannels) {
    const uint32_t source[2] = {0x00FF8040, 0x00123456};
    struct Case {
        PixelFormatMasks format;
        std::vector<uint8_t> first_pixel;
    };
    const uint16_t rgb565 = (0xFF >> 3) << 11 | (0x80 >> 2) << 5 | (0x40 >> 3);
    const uint16_t bgr565 = (0x40 >> 3) << 11 | (0x80 >> 2) << 5 | (0xFF >> 3);
    const uint16_t rgb555 = (0xFF >> 3) << 10 | (0x80 >> 3) << 5 | (0x40 >> 3);
    const uint16_t bgr555 = (0x40 >> 3) << 10 | (0x80 >> 3) << 5 | (0xFF >> 3);
    const auto le16 = [](uint16_t v) { return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)}; };
    // Masks describe the pixel's value and the bytes its order in memory, lowest byte first. A red
    // mask of 0xFF0000 therefore puts blue, 0x40, in front.
    const Case cases[] = {
        {{32, 0xFF0000, 0x00FF00, 0x0000FF}, {0x40, 0x80, 0xFF, 0x00}},
        {{32, 0x0000FF, 0x00FF00, 0xFF0000}, {0xFF, 0x80, 0x40, 0x00}},
        {{24, 0xFF0000, 0x00FF00, 0x0000FF}, {0x40, 0x80, 0xFF}},
        {{24, 0x0000FF, 0x00FF00, 0xFF0000}, {0xFF, 0x80, 0x40}},
        {{16, 0xF800, 0x07E0, 0x001F}, le16(rgb565)},
        {{16, 0x001F, 0x07E0, 0xF800}, le16(bgr565)},
        {{16, 0x7C00, 0x03E0, 0x001F}, le16(rgb555)},
        {{16, 0x001F, 0x03E0, 0x7C00}, le16(bgr555)},
    };
    for (const Case& c : cases) {
        RowConverter convert = choose_row_converter(c.format);
        ASSERT_NE(convert, nullptr) << c.format.bits;
        const int bytes = converter_bytes_per_pixel(convert);
        ASSERT_EQ(bytes, static_cast<int>(c.first_pixel.size()));
        std::vector<uint8_t> out(2 * bytes + 1, 0xEE);
        convert(source, out.data(), 2);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + bytes), c.first_pixel) << c.format.red;
        EXPECT_EQ(out[2 * bytes], 0xEE);  // nothing written past the row
    }
    // Depth and masks must both match a supported format. Otherwise the result is a null pointer,
    // which a caller has to test for before converting.
    EXPECT_EQ(choose_row_converter({32, 0xFF000000, 0x00FF0000, 0x0000FF00}), nullptr);
    EXPECT_EQ(choose_row_converter({16, 0xFF0000, 0x00FF00, 0x0000FF}), nullptr);
}

TEST(Letterbox, PictureKeepsItsShapeAndMouseIsClamped) {
    // The smaller of 1920 / 800 = 2.4 and 1080 / 600 = 1.8 sets the scale, giving a width of 800 x
    // 1.8 = 1440. The 480 columns left over are split into two borders of 240.
    const PictureRect wide = fit_picture(1920, 1080, 800, 600);
    EXPECT_EQ(wide.w, 1440);
    EXPECT_EQ(wide.h, 1080);
    EXPECT_EQ(wide.x, 240);
    EXPECT_EQ(fit_picture(800, 600, 800, 600).w, 800);
    int x = 0, y = 0;
    window_to_picture(wide, 800, 600, 240 + 720, 540, x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    window_to_picture(wide, 800, 600, 10, 2000, x, y);  // in the border, below the screen
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 599);
    window_to_picture(wide, 800, 600, 1919, -5, x, y);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 0);
}

}  // namespace
