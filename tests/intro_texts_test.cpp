// The intro's info lines and wave scroller: tables, font, layout, clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/issue_content.h"
#include "intro/intro.h"

namespace {

constexpr uint32_t POISON = 0xDEADBEEF;

// A Framebuffer with poisoned words on both sides: a write past row 599 or
// before row 0 lands in a guard.
struct GuardedFrame {
    // The guards lie directly around the picture in memory and hold two rows each, so they show a
    // glyph row written just above or just below the screen.
    uint32_t before[2 * SCREEN_WIDTH];
    Framebuffer fb;
    uint32_t after[2 * SCREEN_WIDTH];
};
// A fill of 0 suits tests that look for colour. Filling with POISON instead tells a pixel written
// black from one never written, which matters for the mirror because its lowest rows are black.
std::unique_ptr<GuardedFrame> guarded_frame(uint32_t fill = 0) {
    auto g = std::make_unique<GuardedFrame>();
    std::fill(std::begin(g->before), std::end(g->before), POISON);
    std::fill(std::begin(g->after), std::end(g->after), POISON);
    clear_framebuffer(g->fb, fill);
    return g;
}
bool guards_intact(const GuardedFrame& g) {
    return std::all_of(std::begin(g.before), std::end(g.before), [](uint32_t p) { return p == POISON; }) &&
           std::all_of(std::begin(g.after), std::end(g.after), [](uint32_t p) { return p == POISON; });
}

// The single top row makes the orientation visible: a filled square looks the same when it is
// turned upside down.
enum class Glyphs { filled_squares, top_rows };

// A small stand-in font: every glyph but the space a filled 32 x 32 square,
// or only its top font row set. Index 255 is white, as in the real palette.
std::unique_ptr<Intro> intro_with_font(Glyphs glyphs, double phase = 0.0) {
    std::vector<uint8_t> image(INTRO_FONT_PIXELS, 0);
    // Starting at x = 32 leaves the first cell of the strip, the space, empty.
    for (int r = 0; r < (glyphs == Glyphs::top_rows ? 1 : 32); ++r)
        for (int x = 32; x < INTRO_FONT_WIDTH; ++x) image[r * INTRO_FONT_WIDTH + x] = 255;
    std::vector<uint8_t> palette(768, 0);
    // Entry 255 is at bytes 3 * 255 = 765 to 767. The others stay black, which the font treats as
    // no colour, so only index 255 draws.
    palette[765] = palette[766] = palette[767] = 255;
    auto intro = std::make_unique<Intro>();
    prepare_intro_font(intro->font, image.data(), image.size(), palette.data(), palette.size());
    // Glyph drawing takes its heights and colours from these tables, so they must be filled before
    // anything is drawn.
    update_intro_tables(intro->tables, phase);
    return intro;
}

// The casts cut off any fraction, so callers round or floor first, in the way the table they check
// does.
uint32_t rgb(double r, double g, double b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

TEST(IntroFont, ShortAssetReadsMissingBytesAsZero) {
    const uint8_t image[3] = {7, 8, 255};
    const uint8_t palette[5] = {1, 2, 3, 4, 5};  // one whole triple, then two bytes of the next
    auto intro = std::make_unique<Intro>();
    prepare_intro_font(intro->font, image, 3, palette, 5);
    ASSERT_EQ(intro->font.intro_font.size(), static_cast<std::size_t>(INTRO_FONT_PIXELS));
    EXPECT_EQ(intro->font.intro_font[2], 255);
    EXPECT_EQ(intro->font.intro_font[3], 0);
    EXPECT_EQ(intro->font.intro_font[INTRO_FONT_PIXELS - 1], 0);
    EXPECT_EQ(intro->font.intro_font_colours[0], 0x010203u);
    // Entry 1 has only bytes 4 and 5, and its missing blue counts as 0.
    EXPECT_EQ(intro->font.intro_font_colours[1], 0x040500u);
    // A pixel is drawn when its palette colour is not zero, not when its index is not zero. The
    // 255 in the image is therefore invisible with this palette.
    EXPECT_EQ(intro->font.intro_font_colours[255], 0u);  // index 255 has no colour: nothing is set

    // Preparing the same font again with no data must remove the glyphs loaded above, and drawing
    // text with it must leave the frame black.
    prepare_intro_font(intro->font, nullptr, 0, nullptr, 0);
    update_intro_tables(intro->tables, 0);
    auto g = guarded_frame();
    draw_info_line(g->fb, *intro, "WELCOME", 100);
    draw_scroller_text(g->fb, *intro, "WELCOME", 0);
    EXPECT_TRUE(std::all_of(g->fb.pixels, g->fb.pixels + SCREEN_PIXELS, [](uint32_t p) { return p == 0; }));
}

TEST(IntroTables, WavesStayInTheirBandsAndNeighbourColumnsPair) {
    auto tables = std::make_unique<IntroTables>();
    // The minima start above and the maxima below both bands, so the first height seen replaces
    // them.
    int scroll_min = 1000, scroll_max = 0, mirror_min = 1000, mirror_max = 0;
    for (double phase = 0; phase < 3000; phase += 0.93) {
        update_intro_tables(*tables, phase);
        // The tables have 801 entries, columns 0..800, one more than the screen has.
        for (int j = 0; j <= 800; ++j) {
            scroll_min = std::min(scroll_min, tables->scroll_wave_y[j]);
            scroll_max = std::max(scroll_max, tables->scroll_wave_y[j]);
            mirror_min = std::min(mirror_min, tables->mirror_wave_y[j]);
            mirror_max = std::max(mirror_max, tables->mirror_wave_y[j]);
        }
        // n = (j + 1) div 2: columns 1 and 2, 3 and 4, ... 799 and 800 share a height.
        for (int j = 1; j <= 799; j += 2) {
            // Column 0 has n = 0 and stands alone, which is why the pairs start at 1.
            ASSERT_EQ(tables->scroll_wave_y[j], tables->scroll_wave_y[j + 1]) << j;
            ASSERT_EQ(tables->mirror_wave_y[j], tables->mirror_wave_y[j + 1]) << j;
        }
    }
    // The bands are the centres plus and minus a swing: 310 and 173 for the scroller, 592 and 78
    // for the mirror. The mirror may go below row 599, so its drawing has to stop by itself.
    EXPECT_GE(scroll_min, 137);
    EXPECT_LE(scroll_max, 483);
    EXPECT_GE(mirror_min, 514);
    EXPECT_LE(mirror_max, 670);
    // The waves really swing over most of their bands.
    EXPECT_LE(scroll_min, 142);
    // Together with the limits above, this holds the extremes to within 5 rows of the scroller's
    // band and 4 of the mirror's. A wave that was too flat would pass the first checks but not
    // these.
    EXPECT_GE(scroll_max, 478);
    EXPECT_LE(mirror_min, 518);
    EXPECT_GE(mirror_max, 666);

    update_intro_tables(*tables, 0);
    EXPECT_EQ(tables->scroll_wave_y[0], 310);
    EXPECT_EQ(tables->mirror_wave_y[0], 592);
    // Worked out apart from the program at phase 10: columns 100 (n = 50), 101 (n = 51), 555 (n = 278).
    update_intro_tables(*tables, 10);
    // Columns 100 and 101 belong to different pairs, so their heights may differ, here 349 and
    // 350. A pairing shifted by one column would give them the same height.
    EXPECT_EQ(tables->scroll_wave_y[100], 349);
    EXPECT_EQ(tables->scroll_wave_y[101], 350);
    EXPECT_EQ(tables->scroll_wave_y[555], 357);
    EXPECT_EQ(tables->mirror_wave_y[100], 578);
    EXPECT_EQ(tables->mirror_wave_y[101], 577);
    EXPECT_EQ(tables->mirror_wave_y[555], 555);
}

TEST(IntroTables, MirrorFadesFromRow522ToBlackAt588) {
    auto tables = std::make_unique<IntroTables>();
    update_intro_tables(*tables, 0);
    const double q = 0.104766666666667 * 0.25;
    // The three channels are the same sine shifted by 80 rows each. The fade is applied before the
    // floor; flooring first would give other values in faded rows.
    const auto mirror = [&](int j, double f) {
        return rgb(std::floor((50 * std::sin((-10 - j) * q) + 100) * f),
                   std::floor((50 * std::sin((-90 - j) * q) + 100) * f),
                   std::floor((50 * std::sin((-170 - j) * q) + 100) * f));
    };
    EXPECT_EQ(tables->mirror_colours[0], mirror(0, 1.0));
    EXPECT_EQ(tables->mirror_colours[521], mirror(521, 1.0));
    // The fade is 1 - (j - 521) * 0.015: 0.985 at row 522 and 0.565 at row 550. At row 588 it
    // would be 1 - 67 * 0.015 = -0.005, so it has to stop at 0 instead of giving negative colours.
    EXPECT_EQ(tables->mirror_colours[522], mirror(522, 0.985));
    EXPECT_EQ(tables->mirror_colours[550], mirror(550, 1.0 - 29 * 0.015));
    for (int j = 588; j <= 630; ++j) ASSERT_EQ(tables->mirror_colours[j], 0u) << j;
    // The fade is 0.025 here and the sine part is never below 50, so each channel is at least
    // floor(1.25) = 1. Row 587 has a fade of 0.01 and may or may not come out black, so it is not
    // checked.
    EXPECT_NE(tables->mirror_colours[586], 0u);
}

TEST(IntroTables, OnlyTheInfoColoursFollowThePhase) {
    auto a = std::make_unique<IntroTables>();
    auto b = std::make_unique<IntroTables>();
    update_intro_tables(*a, 0);
    update_intro_tables(*b, 0);
    // The second update must change the info colours and leave the other two sets exactly as they
    // were at phase 0.
    update_intro_tables(*b, 77.5);
    EXPECT_TRUE(std::equal(std::begin(a->scroll_colours), std::end(a->scroll_colours), std::begin(b->scroll_colours)));
    EXPECT_TRUE(std::equal(std::begin(a->mirror_colours), std::end(a->mirror_colours), std::begin(b->mirror_colours)));
    EXPECT_FALSE(std::equal(std::begin(a->info_colours), std::end(a->info_colours), std::begin(b->info_colours)));
    // Row 0 at phase 0: red 125, green round(90 sin(20 q) + 125), blue round(90 sin(40 q) + 125).
    const double q = 0.104766666666667 * 0.25;
    // The values are red 125, green 170.02 and blue 202.96, so the row is (125, 170, 203). These
    // channels are rounded to the nearest value, while the mirror's are floored.
    EXPECT_EQ(a->info_colours[0],
              rgb(125, std::nearbyint(90 * std::sin(20 * q) + 125), std::nearbyint(90 * std::sin(40 * q) + 125)));
    // This gives (150, 247, 200): 100 sin(50 q) + 150 = 246.6 and 100 sin(100 q) + 150 = 199.9.
    EXPECT_EQ(a->scroll_colours[0],
              rgb(150, std::nearbyint(100 * std::sin(50 * q) + 150), std::nearbyint(100 * std::sin(100 * q) + 150)));
}

// Columns of a row that hold the face colour of that row.
std::pair<int, int> face_span(const Intro& intro, const Framebuffer& fb, int row) {
    int first = -1, last = -1;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        if (fb.pixels[row * SCREEN_WIDTH + x] != intro.tables.info_colours[row]) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

TEST(IntroInfo, LinesCentreOnTheirWholeLength) {
    struct Case {
        const char* text;
        int first, last;  // face columns
    };
    // The start is 400 less 16 for each character, counting those that draw nothing. "A_B" starts
    // at 400 - 48 = 352, but its two drawn cells end at 352 + 64 - 1 = 415, so the line stands
    // left of the centre.
    const Case cases[] = {
        {"*VELDRANE*", 240, 559},  // ten cells from 400 - 160
        {"a", 384, 415},           // the letter A here, not a marker
        {"A_B", 352, 415},         // centred on three, drawn as two: the underscore takes no room
        {"", -1, -1},
    };
    auto intro = intro_with_font(Glyphs::filled_squares, 12.0);
    for (const Case& c : cases) {
        auto g = guarded_frame();
        draw_info_line(g->fb, *intro, c.text, 126);
        // The line covers rows 126..157 and row 130 lies inside it. The highlight is one pixel up
        // and left, hence row 125, and the shadow one down and right, hence row 158.
        EXPECT_EQ(face_span(*intro, g->fb, 130), std::make_pair(c.first, c.last)) << c.text;
        if (c.first < 0) continue;
        EXPECT_EQ(pixel_at(g->fb, c.first - 1, 125), 0xFFFFFFu) << "highlight, up and left";
        EXPECT_EQ(pixel_at(g->fb, c.last + 1, 158), 0x444444u) << "shadow, down and right";
    }
}

TEST(IntroInfo, EmptyLinesFourAndEightDrawNothing) {
    auto content = std::make_unique<IssueContent>();
    build_issue_content(*content, issue_pages, music_credits);
    auto intro = intro_with_font(Glyphs::filled_squares);
    auto g = guarded_frame();
    draw_intro_info(g->fb, *intro, content->texts.intro_info_lines);
    const auto row_empty = [&](int y) {
        return std::all_of(g->fb.pixels + y * SCREEN_WIDTH, g->fb.pixels + (y + 1) * SCREEN_WIDTH,
                           [](uint32_t p) { return p == 0; });
    };
    for (int y = 192; y <= 223; ++y) EXPECT_TRUE(row_empty(y)) << y;  // line 4 at row 192
    for (int y = 324; y <= 355; ++y) EXPECT_TRUE(row_empty(y)) << y;  // line 8 at row 324
    // Sixteen rows down is the middle of a glyph, so these two checks show that the first and
    // ninth lines were drawn at all.
    EXPECT_FALSE(row_empty(93 + 16));
    EXPECT_FALSE(row_empty(357 + 16));
}

// Glyphs at the edges: nothing leaves the screen, and the shadow of column
// 799 does not wrap into column 0 of the next row.
TEST(IntroInfo, GlyphsAreClippedToTheScreen) {
    struct Case {
        int x, y;
    };
    // The positions cover a glyph cut at the right, one with a single column left, ones wholly
    // outside on either side, and ones cut at the top, the bottom and the bottom right corner.
    const Case cases[] = {{780, 100}, {799, 100}, {800, 100}, {-20, 100},
                          {-32, 100}, {400, 590}, {400, -20}, {790, 585}};
    auto intro = intro_with_font(Glyphs::filled_squares);
    for (const Case& c : cases) {
        auto g = guarded_frame();
        // A glyph is named by its first pixel column in the font strip, so 33 * 32 is cell 33.
        draw_info_glyph(g->fb, *intro, 33 * 32, c.x, c.y);
        EXPECT_TRUE(guards_intact(*g)) << c.x << "," << c.y;
        // At x = -20 the glyph may rightly paint column 0, because the highlight of column 1 falls
        // there. Only the glyphs at the right and in the middle must leave it black.
        if (c.x > 1) {
            for (int y = 0; y < SCREEN_HEIGHT; ++y) ASSERT_EQ(pixel_at(g->fb, 0, y), 0u) << c.x << " row " << y;
        }
    }
}

TEST(WaveScroller, FirstFrameStandsStillAndSlowFramesMoveFivePixels) {
    struct Case {
        double step, x_after;
    };
    // A step is limited to 5 pixels, so 40 and even 1e6 move the text no further than 5 does.
    const Case cases[] = {{0.0, 0.0}, {2.5, -2.5}, {5.0, -5.0}, {40.0, -5.0}, {1e6, -5.0}};
    for (const Case& c : cases) {
        auto intro = intro_with_font(Glyphs::filled_squares);
        intro->scroller.scroll_pause_until = 10.0;
        auto g = guarded_frame();
        // The time is just past the pause, so the text may move. It moves less than one 32-pixel
        // cell, so the index stays at 1.
        draw_intro_scroller(g->fb, *intro, std::string(66, ' ') + "HELLO", c.step, 10.001);
        EXPECT_EQ(intro->scroller.scroll_x, c.x_after) << c.step;
        EXPECT_EQ(intro->scroller.scroll_index, 1) << c.step;
    }
}

TEST(WaveScroller, MarkerHoldsForFourSecondsAndTheIndexWraps) {
    auto intro = intro_with_font(Glyphs::filled_squares);
    IntroScroller& s = intro->scroller;
    // The index counts characters from 1, so the marker is number 3 and the wrap goes from 4 back
    // to 1.
    const std::string text = "XYaZ";
    auto g = guarded_frame();
    double now = 100.0;
    // The pause ends at the start time, so the first frame, 0.02 seconds later, already moves.
    s.scroll_pause_until = now;
    std::vector<int> indices{1};
    const auto frame = [&](double t) {
        now = t;
        draw_intro_scroller(g->fb, *intro, text, 5.0, now);
        // Only changes are recorded, so the list shows the order of the characters however many
        // frames each one takes.
        if (s.scroll_index != indices.back()) indices.push_back(s.scroll_index);
    };
    while (s.scroll_index != 3) frame(now + 0.02);
    const double marker_time = now;
    const double held_x = s.scroll_x;
    // The pause starts in the same frame in which the index reaches the marker and is counted from
    // that frame's clock.
    EXPECT_EQ(s.scroll_pause_until, marker_time + 4.0);
    // A frame moves at most 5 pixels, so the marker's cell can overshoot the left edge by less
    // than 5.
    EXPECT_GT(held_x, -5.0);
    EXPECT_LE(held_x, 0.0);
    // At exactly 4.0 seconds the text still stands; it moves only when the clock is past the end
    // of the pause.
    for (double t : {0.5, 2.0, 3.99, 4.0}) {
        frame(marker_time + t);
        EXPECT_EQ(s.scroll_x, held_x) << "still at +" << t << " s";
    }
    frame(marker_time + 4.01);
    EXPECT_EQ(s.scroll_x, held_x - 5.0);
    while (indices.size() < 5) frame(now + 0.02);
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_TRUE(guards_intact(*g));
}

TEST(WaveScroller, MarkerIsABlankCellAndUnknownCharactersTakeNoRoom) {
    auto intro = intro_with_font(Glyphs::filled_squares);
    auto g = guarded_frame();
    draw_scroller_text(g->fb, *intro, "Aa_B", 100);
    const auto face_at = [&](int x) {
        // The height depends on the column, so the row is looked up for each x. Sixteen rows below
        // the wave is the middle of the glyph.
        const int y = intro->tables.scroll_wave_y[x] + 16;
        return pixel_at(g->fb, x, y) == intro->tables.scroll_colours[y];
    };
    // Cells are 32 wide from x = 100: A fills 100..131, the marker 132..163 and B 164..195. The
    // columns tested are their middles, and 212 is the middle of the cell after B. In the info
    // lines the same "a" is drawn as a letter.
    EXPECT_TRUE(face_at(116));   // A
    EXPECT_FALSE(face_at(148));  // the marker's blank cell
    EXPECT_TRUE(face_at(180));   // B right after it: the underscore took no room
    EXPECT_FALSE(face_at(212));
}

TEST(WaveScroller, MirrorIsUpsideDownAndStopsAboveRow598) {
    // Only the top font row set: the mirror shows it on its last row.
    auto intro = intro_with_font(Glyphs::top_rows);
    IntroTables& t = intro->tables;
    // Level waves put all columns at one height, so the rows can be worked out by hand.
    std::fill(std::begin(t.scroll_wave_y), std::end(t.scroll_wave_y), 200);
    std::fill(std::begin(t.mirror_wave_y), std::end(t.mirror_wave_y), 540);
    auto g = guarded_frame(POISON);
    draw_scroller_glyph(g->fb, *intro, 33 * 32, 100);
    EXPECT_EQ(pixel_at(g->fb, 116, 200), t.scroll_colours[200]);
    // The font's top row becomes the mirror's last: 540 + 31 = 571. The shadow takes its colour 20
    // rows further down, 571 + 20 = 591, and the highlight 20 rows further up, 571 - 20 = 551.
    EXPECT_EQ(pixel_at(g->fb, 116, 571), t.mirror_colours[571]);
    EXPECT_EQ(pixel_at(g->fb, 117, 572), t.mirror_colours[591]);  // black: past the fade
    EXPECT_EQ(pixel_at(g->fb, 115, 570), t.mirror_colours[551]);
    // Without the flip the ink would be on the mirror's first row, 540.
    EXPECT_EQ(pixel_at(g->fb, 116, 540), POISON);

    // A full glyph low down: rows from 598 on stay untouched except the
    // down-right pass of row 597, which is black.
    auto full = intro_with_font(Glyphs::filled_squares);
    // From 580 the glyph would reach row 611, but drawing stops after row 597. Its shadow still
    // falls on row 598, with the colour of row 597 + 20 = 617, which is black.
    std::fill(std::begin(full->tables.mirror_wave_y), std::end(full->tables.mirror_wave_y), 580);
    auto h = guarded_frame(POISON);
    draw_scroller_glyph(h->fb, *full, 33 * 32, 100);
    EXPECT_EQ(pixel_at(h->fb, 116, 597), 0u);
    // This pixel is the shadow of column 115, one to the left.
    EXPECT_EQ(pixel_at(h->fb, 116, 598), 0u);
    for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(pixel_at(h->fb, x, 599), POISON) << x;
    EXPECT_TRUE(guards_intact(*h));
}

// Every window position over the real waves, and waves set far outside their
// bands: the writes stay on screen and the reads inside the tables.
TEST(WaveScroller, NothingIsWrittenOutsideTheScreen) {
    auto intro = intro_with_font(Glyphs::filled_squares);
    auto g = guarded_frame();
    for (double phase = 0; phase < 500; phase += 13.7) {
        update_intro_tables(intro->tables, phase);
        // The range starts and ends with glyphs wholly off the screen. The frame is not cleared
        // between draws, since only the guards are examined.
        for (int x = -40; x <= 830; x += 3) draw_scroller_glyph(g->fb, *intro, 33 * 32, x);
    }
    EXPECT_TRUE(guards_intact(*g));
    // These heights put the glyph wholly above the screen, across its top edge, at the top, across
    // its bottom edge and far below it.
    for (const int wave : {-100, -5, 0, 590, 650, 1000}) {
        std::fill(std::begin(intro->tables.scroll_wave_y), std::end(intro->tables.scroll_wave_y), wave);
        std::fill(std::begin(intro->tables.mirror_wave_y), std::end(intro->tables.mirror_wave_y), wave);
        for (int x = -40; x <= 830; x += 5) draw_scroller_glyph(g->fb, *intro, 58 * 32, x);
        EXPECT_TRUE(guards_intact(*g)) << wave;
    }
}

// The passes exactly as laid out, pixel by pixel, with every write kept on
// screen and every colour read inside its table: the drawing must match it.
struct Reference {
    // Both members are references, so a Reference is used as a temporary while the frame and the
    // intro live on.
    Framebuffer& fb;
    const Intro& intro;
    bool set(int g, int c, int r) const {
        // A pixel is set when its palette colour is not zero, whatever its index.
        return intro.font.intro_font_colours[intro.font.intro_font[r * INTRO_FONT_WIDTH + g + c]] != 0;
    }
    void put(int x, int y, uint32_t colour) const {
        if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) pixel_at(fb, x, y) = colour;
    }
    // The tables have 631 entries, and a pixel whose colour row is outside 0..630 is not drawn.
    // The drawing under test must skip the same pixels, not take the nearest colour.
    void put(int x, int y, const uint32_t (&table)[631], int row) const {
        if (row >= 0 && row <= 630) put(x, y, table[row]);
    }
    void info_glyph(int g, int x, int y) const {
        const IntroTables& t = intro.tables;
        // The pass is the outer loop, so the whole shadow comes first, then the whole highlight,
        // then the face. Doing all three per pixel would let a later column's highlight cover the
        // face beside it.
        for (int pass = 0; pass < 3; ++pass)
            for (int c = 0; c < 32; ++c)
                for (int r = 0; r < 32; ++r) {
                    // The limits apply to the glyph's own column. Column 799 is drawn but its
                    // shadow at 800 is dropped by put, and column 1 still puts its highlight into
                    // column 0.
                    if (x + c < 1 || x + c > 799 || !set(g, c, r)) continue;
                    if (pass == 0) put(x + c + 1, y + r + 1, 0x444444);
                    if (pass == 1) put(x + c - 1, y + r - 1, 0xFFFFFF);
                    if (pass == 2) put(x + c, y + r, t.info_colours, y + r);
                }
    }
    void scroller_glyph(int g, int x) const {
        const IntroTables& t = intro.tables;
        // The three mirror passes come before the three of the text, so the text lies on top where
        // they meet.
        for (int pass = 0; pass < 6; ++pass)
            for (int c = 0; c < 32; ++c) {
                const int X = x + c;
                // The scroller ends at column 798, one earlier than the info lines, so its shadow
                // never goes past column 799.
                if (X < 1 || X > 798) continue;
                // Shadow and highlight use the height of the column they come from, not of the one
                // they land in. On a steep wave the two differ.
                const int ym = t.mirror_wave_y[X], yg = t.scroll_wave_y[X];
                for (int r = 0; r < 32; ++r) {
                    // Font row 31 - r turns the mirror upside down. Rows from 598 on are skipped
                    // in all three passes.
                    if (pass < 3 && ym + r < 598 && set(g, c, 31 - r)) {
                        if (pass == 0) put(X + 1, ym + r + 1, t.mirror_colours, ym + r + 20);
                        if (pass == 1) put(X - 1, ym + r - 1, t.mirror_colours, ym + r - 20);
                        if (pass == 2) put(X, ym + r, t.mirror_colours, ym + r);
                    }
                    if (pass >= 3 && set(g, c, r)) {
                        if (pass == 3) put(X + 1, yg + r + 1, 0x444444);
                        if (pass == 4) put(X - 1, yg + r - 1, 0xFFFFFF);
                        if (pass == 5) put(X, yg + r, t.scroll_colours, yg + r);
                    }
                }
            }
    }
};

// A speckled font: many palette indices, a third of them without colour
// (not set), so glyphs have holes, gaps and single pixels.
std::unique_ptr<Intro> speckled_intro() {
    std::vector<uint8_t> image(INTRO_FONT_PIXELS);
    // The product wraps modulo 2^32 and its top byte is taken, which scatters the indices yet
    // gives the same font on every run.
    for (int i = 0; i < INTRO_FONT_PIXELS; ++i) image[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
    std::vector<uint8_t> palette(768);
    // Only blue is filled. The 86 indices divisible by 3 stay black and so count as holes.
    for (int k = 0; k < 256; ++k) palette[3 * k + 2] = k % 3 ? 200 : 0;
    auto intro = std::make_unique<Intro>();
    // The tables are not filled here, so callers must run update_intro_tables before they draw.
    prepare_intro_font(intro->font, image.data(), image.size(), palette.data(), palette.size());
    return intro;
}

bool same_frame(const Framebuffer& a, const Framebuffer& b) {
    return std::equal(a.pixels, a.pixels + SCREEN_PIXELS, b.pixels);
}

TEST(IntroGlyphs, InfoGlyphsMatchThePassesPixelByPixel) {
    auto intro = speckled_intro();
    update_intro_tables(intro->tables, 31.0);
    auto fast = guarded_frame(POISON), slow = guarded_frame(POISON);
    const int glyphs[] = {32, 33 * 32, 58 * 32, 33 * 32 + 5, 1856};  // and an x between glyphs
    for (const int g : glyphs)
        for (const int y : {-40, -1, 0, 93, 357, 568, 590, 620})
            for (int x = -40; x <= 830; x += 29) {
                // Both frames collect all the glyphs without being cleared, so the comparison also
                // covers what a glyph leaves of those drawn under it. The offset 33 * 32 + 5
                // starts inside a cell and reads on into the next one.
                draw_info_glyph(fast->fb, *intro, g, x, y);
                Reference{slow->fb, *intro}.info_glyph(g, x, y);
            }
    EXPECT_TRUE(same_frame(fast->fb, slow->fb));
    EXPECT_TRUE(guards_intact(*fast));
}

TEST(IntroGlyphs, ScrollerGlyphsMatchThePassesPixelByPixel) {
    auto intro = speckled_intro();
    IntroTables& t = intro->tables;
    for (double phase : {0.0, 47.3, 611.9}) {
        update_intro_tables(t, phase);
        // Both frames start afresh for each phase, so a difference belongs to the phase printed.
        auto fast = guarded_frame(POISON), slow = guarded_frame(POISON);
        for (const int g : {32, 34 * 32, 58 * 32, 40 * 32 + 17})
            for (int x = -40; x <= 830; x += 13) {
                draw_scroller_glyph(fast->fb, *intro, g, x);
                Reference{slow->fb, *intro}.scroller_glyph(g, x);
            }
        EXPECT_TRUE(same_frame(fast->fb, slow->fb)) << phase;
    }
    // Waves that jump from column to column and leave the screen.
    uint32_t seed = 7;
    for (int j = 0; j <= 800; ++j) {
        seed = seed * 1103515245u + 12345u;
        // The shifted seed is at most 65535, so the remainder is never negative and the heights
        // run from -50 to 649. The lowest glyphs then ask for colour rows past 630.
        t.scroll_wave_y[j] = static_cast<int32_t>(seed >> 16) % 700 - 50;
        // In runs of 20 columns the mirror has the text's own height, so the two overlap and the
        // order of their passes shows. In the other runs it stays at 560..566, where rows 598 and
        // beyond are cut off.
        t.mirror_wave_y[j] = j % 40 < 20 ? t.scroll_wave_y[j] : 560 + j % 7;
    }
    auto fast = guarded_frame(POISON), slow = guarded_frame(POISON);
    for (int x = -40; x <= 830; x += 11) {
        draw_scroller_glyph(fast->fb, *intro, 45 * 32, x);
        Reference{slow->fb, *intro}.scroller_glyph(45 * 32, x);
    }
    EXPECT_TRUE(same_frame(fast->fb, slow->fb));
    EXPECT_TRUE(guards_intact(*fast));
}

}  // namespace
