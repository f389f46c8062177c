// The even enlargement: which source pixels each screen pixel takes and
// with what weight, at 1.8 x (800 x 600 full screen at 1920 x 1080) and at
// whole factors, and the picture it writes in every format.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "display/even_scaling.h"
#include "support/converter_bytes.h"

namespace {

std::vector<ScaleTap> taps(int source, int screen) {
    std::vector<ScaleTap> t(static_cast<std::size_t>(screen));
    scale_taps(source, screen, t.data());
    return t;
}

TEST(EvenScaling, AtOnePointEightEachScreenPixelTakesWhatItCovers) {
    const std::vector<ScaleTap> t = taps(800, 1440);
    // Screen pixel X covers source [X / 1.8, (X + 1) / 1.8): nine screen
    // pixels show five source pixels, four of them straddling an edge.
    struct Case {
        int X, first, second, weight;
    };
    const Case cases[] = {
        {0, 0, 0, 256},  // [0, 0.56): inside source pixel 0
        {1, 0, 1, 205},  // [0.56, 1.11): 0.8 of it is pixel 0
        {2, 1, 1, 256},  // [1.11, 1.67)
        {3, 1, 2, 154},  // [1.67, 2.22): 0.6 is pixel 1
        {5, 2, 3, 102},  // [2.78, 3.33): 0.4 is pixel 2
        {7, 3, 4, 51},   // [3.89, 4.44): 0.2 is pixel 3
        {8, 4, 4, 256},  // [4.44, 5.00): the pattern's last
        {9, 5, 5, 256},  // and again from source pixel 5
        {1439, 799, 799, 256},
    };
    for (const Case& c : cases) {
        const ScaleTap& tap = t[static_cast<std::size_t>(c.X)];
        EXPECT_EQ(tap.first, c.first) << "X " << c.X;
        EXPECT_EQ(tap.second, c.second) << "X " << c.X;
        EXPECT_EQ(tap.weight, c.weight) << "X " << c.X;
    }
    // Every source pixel has the same size on screen, 1.8 screen pixels of
    // weight (nearest neighbour would give some 1 and others 2).
    std::vector<int> size(800, 0);
    for (const ScaleTap& tap : t) {
        size[tap.first] += tap.weight;
        if (tap.second != tap.first) size[tap.second] += 256 - tap.weight;
    }
    for (int s = 0; s < 800; ++s) EXPECT_NEAR(size[static_cast<std::size_t>(s)], 1.8 * 256, 1.0) << "source " << s;
}

TEST(EvenScaling, AtWholeFactorsEveryScreenPixelIsOneSourcePixel) {
    for (const int factor : {1, 2, 3}) {
        const std::vector<ScaleTap> t = taps(600, 600 * factor);
        for (int Y = 0; Y < 600 * factor; ++Y) {
            const ScaleTap& tap = t[static_cast<std::size_t>(Y)];
            ASSERT_TRUE(tap.first == Y / factor && tap.second == tap.first && tap.weight == 256)
                << "factor " << factor << " Y " << Y;
        }
    }
}

TEST(EvenScaling, MouseNamesTheSourcePixelItsScreenPixelStartsIn) {
    const PictureRect wide = fit_picture(1920, 1080, 800, 600);
    const std::vector<ScaleTap> columns = taps(800, wide.w), rows = taps(600, wide.h);
    for (int X = 0; X < wide.w; ++X) {
        int x = 0, y = 0;
        window_to_picture(wide, 800, 600, wide.x + X, wide.y + X % wide.h, x, y);
        ASSERT_EQ(x, columns[static_cast<std::size_t>(X)].first) << "X " << X;
        ASSERT_EQ(y, rows[static_cast<std::size_t>(X % wide.h)].first) << "X " << X;
    }
}

TEST(EvenScaling, PictureIsMixedPerChannelAndConvertedToEveryFormat) {
    // 5 x 5 source pixels to 9 x 9: screen (1, 1) mixes four pixels with
    // weights 0.8 and 0.2 each way.
    std::vector<uint32_t> source(25);
    for (int i = 0; i < 25; ++i) source[static_cast<std::size_t>(i)] = static_cast<uint32_t>(i * 0x0A1B2C) & 0xFFFFFF;
    source[0] = 0xFF0000, source[1] = 0x00FF00, source[5] = 0x0000FF, source[6] = 0xFFFFFF;
    PictureScaler scaler;
    prepare_scaler(scaler, 5, 5, 9, 9);
    std::vector<uint32_t> picture(81);
    scale_picture(scaler, source.data(), reinterpret_cast<uint8_t*>(picture.data()), 9 * 4, convert_copy32);
    EXPECT_EQ(picture[0], 0xFF0000u);  // screen (0, 0) lies inside source (0, 0)
    // Across first: row 0 gives 0.8 red + 0.2 green, row 1 0.8 blue + 0.2
    // white; then down, 0.8 of the first and 0.2 of the second.
    const auto mix = [](int a, int b) { return (a * 205 + b * 51) >> 8; };
    const int red = mix(mix(255, 0), mix(0, 255)), green = mix(mix(0, 255), mix(0, 255));
    const int blue = mix(mix(0, 0), mix(255, 255));
    EXPECT_EQ(picture[10], static_cast<uint32_t>(red << 16 | green << 8 | blue));
    // Every format gets the same picture, converted.
    for (RowConverter convert : {convert_swap32, convert_pack24, convert_pack24_swapped, convert_rgb565, convert_bgr565,
                                 convert_rgb555, convert_bgr555}) {
        const int bytes = converter_bytes_per_pixel(convert);
        std::vector<uint8_t> direct(81 * static_cast<std::size_t>(bytes)), expected(direct.size());
        scale_picture(scaler, source.data(), direct.data(), 9 * bytes, convert);
        for (int y = 0; y < 9; ++y)
            convert(&picture[static_cast<std::size_t>(y * 9)], &expected[static_cast<std::size_t>(y * 9 * bytes)], 9);
        EXPECT_EQ(direct, expected) << bytes << " bytes";
    }
}

// The picture computed the plain way, pixel by pixel: across from the
// column taps, then down from the row taps, each byte (the top one too)
// weight/256 of the first and the rest of the second, rounded down.
std::vector<uint32_t> reference_picture(const std::vector<uint32_t>& source, int source_w, int source_h, int w, int h) {
    const auto columns = taps(source_w, w), rows = taps(source_h, h);
    const auto mix = [](uint32_t a, uint32_t b, uint32_t weight) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((a >> shift & 255) * weight + (b >> shift & 255) * (256 - weight)) >> 8 << shift;
        return out;
    };
    const auto across = [&](int r, int X) {
        const ScaleTap& t = columns[static_cast<std::size_t>(X)];
        const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(source_w);
        return mix(source[at + t.first], source[at + t.second], t.weight);
    };
    std::vector<uint32_t> picture(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int Y = 0; Y < h; ++Y) {
        const ScaleTap& t = rows[static_cast<std::size_t>(Y)];
        for (int X = 0; X < w; ++X)
            picture[static_cast<std::size_t>(Y * w + X)] = mix(across(t.first, X), across(t.second, X), t.weight);
    }
    return picture;
}

TEST(EvenScaling, PictureIsThePlainComputationAtEverySizeAndFormat) {
    struct Case {
        int source_w, source_h, w, h;
        bool nine_in_five;  // made across by the nine-in-five columns
    };
    const Case cases[] = {
        {800, 600, 1440, 1080, true},   // 1.8 x, 1920 x 1080 full screen
        {10, 3, 18, 5, true},           // the same, two groups of five across
        {800, 600, 1280, 960, false},   // 1.6 x
        {800, 600, 1600, 1200, false},  // 2 x
        {800, 600, 800, 600, false},    // 1 x
        {13, 7, 29, 16, false},         // odd sizes, a width that is no multiple of four
        {7, 5, 10, 9, false},           // different factors across and down
        {1, 3, 3, 7, false},            // one pixel across
    };
    std::mt19937 random(25);
    for (const Case& c : cases) {
        std::vector<uint32_t> source(static_cast<std::size_t>(c.source_w) * static_cast<std::size_t>(c.source_h));
        for (uint32_t& p : source) p = static_cast<uint32_t>(random()) & 0xFFFFFFu;  // a frame's top byte is 0
        PictureScaler scaler;
        prepare_scaler(scaler, c.source_w, c.source_h, c.w, c.h);
        EXPECT_EQ(scaler.nine_in_five, c.nine_in_five) << c.source_w << " to " << c.w;
        for (RowConverter convert : {convert_copy32, convert_rgb565}) {
            // A pitch with room to spare, which must stay untouched.
            const int bytes = converter_bytes_per_pixel(convert), pitch = c.w * bytes + 12;
            std::vector<uint8_t> target(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(c.h), 0xA5);
            std::vector<uint8_t> expected = target;
            // Frames written over the first: a few rows changed at their
            // start, then others at their end, and those changed back (which
            // only a true record of the last picture sees).
            for (int frame = 0; frame < 4; ++frame) {
                if (frame == 1)
                    for (int r = 0; r < c.source_h; r += 3)
                        source[static_cast<std::size_t>(r * c.source_w)] ^= 0x808080;
                if (frame >= 2)
                    for (int r = 1; r < c.source_h; r += 2)
                        source[static_cast<std::size_t>(r * c.source_w + c.source_w - 1)] ^= 0x404040;
                mark_changed_rows(scaler, source.data(), frame == 0);
                scale_picture(scaler, source.data(), target.data(), pitch, convert);
                const auto picture = reference_picture(source, c.source_w, c.source_h, c.w, c.h);
                for (int Y = 0; Y < c.h; ++Y)
                    convert(&picture[static_cast<std::size_t>(Y * c.w)], &expected[static_cast<std::size_t>(Y * pitch)],
                            c.w);
                EXPECT_TRUE(target == expected) << c.source_w << " x " << c.source_h << " to " << c.w << " x " << c.h
                                                << ", " << bytes << " bytes, frame " << frame;
            }
        }
    }
}

TEST(EvenScaling, OnlyScreenRowsMadeFromChangedRowsAreWrittenAgain) {
    std::vector<uint32_t> source(25, 0x102030);
    PictureScaler scaler;
    prepare_scaler(scaler, 5, 5, 9, 9);
    std::vector<uint32_t> picture(81);
    const auto write = [&] {
        scale_picture(scaler, source.data(), reinterpret_cast<uint8_t*>(picture.data()), 9 * 4, convert_copy32);
    };
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false), 5);  // nothing shown yet
    write();
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false), 0);
    RowSpan spans[4];
    EXPECT_EQ(changed_spans(scaler, spans, 4), 0);
    // Source row 2 lies on screen rows 3 (blended with row 1), 4 and 5 (blended with row 3).
    source[2 * 5 + 4] = 0xFFFFFF;
    std::fill(picture.begin(), picture.end(), 0xEEEEEE);
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false), 1);
    write();
    for (int Y = 0; Y < 9; ++Y)
        EXPECT_EQ(picture[static_cast<std::size_t>(Y * 9)] != 0xEEEEEE, Y >= 3 && Y <= 5) << "screen row " << Y;
    ASSERT_EQ(changed_spans(scaler, spans, 4), 1);
    EXPECT_EQ(spans[0].y0, 3);
    EXPECT_EQ(spans[0].y1, 6);
    // Rows the program says it kept are not looked at; the others still are.
    source[2 * 5 + 4] = 0x102030;
    source[4 * 5] = 0x0000FF;
    const uint8_t kept[5] = {1, 1, 0, 1, 1};
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false, kept), 1);
    EXPECT_EQ(scaler.row_changed[2], 1);
    EXPECT_EQ(scaler.row_changed[4], 0);
    // Asked for everything (a resized or uncovered window), every row is written, kept or not.
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), true, kept), 5);
    EXPECT_FALSE(holds_own_pixels(scaler, convert_copy32));
}

TEST(EvenScaling, AtOneToOneInItsOwnFormatTheDestinationIsTheRecordOfTheLastPicture) {
    std::vector<uint32_t> source(25, 0x102030), picture(25, 0);
    PictureScaler scaler;
    prepare_scaler(scaler, 5, 5, 5, 5);
    ASSERT_TRUE(holds_own_pixels(scaler, convert_copy32));
    EXPECT_FALSE(holds_own_pixels(scaler, convert_rgb565));
    auto* target = reinterpret_cast<uint8_t*>(picture.data());
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false, nullptr, target, 5 * 4),
              5);  // differs from the black target
    scale_picture(scaler, source.data(), target, 5 * 4, convert_copy32);
    EXPECT_EQ(picture, source);
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false, nullptr, target, 5 * 4), 0);
    source[3 * 5] = 0;
    EXPECT_EQ(mark_changed_rows(scaler, source.data(), false, nullptr, target, 5 * 4), 1);
    EXPECT_EQ(scaler.row_changed[3], 1);
    EXPECT_TRUE(scaler.shown.empty());  // no copy of its own
}

}  // namespace
