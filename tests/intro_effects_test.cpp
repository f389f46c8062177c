// The intro's bars and star field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "intro/intro.h"

namespace {

// A Framebuffer with poisoned words on both sides: a write past row 599 or
// before row 0 lands in a guard.
struct GuardedFrame {
    // Each guard is two screen rows long and must stay next to the framebuffer in this member
    // order, so it catches a write that strays by up to two rows.
    uint32_t before[2 * SCREEN_WIDTH];
    Framebuffer fb;
    uint32_t after[2 * SCREEN_WIDTH];
};
// The colours checked here fit in 24 bits, so a word with its top byte set can't pass for a drawn
// pixel.
constexpr uint32_t POISON = 0xDEADBEEF;

// make_unique zeroes the whole struct first, so tests that never clear the frame can still expect
// black where nothing was drawn.
std::unique_ptr<GuardedFrame> guarded_frame() {
    auto g = std::make_unique<GuardedFrame>();
    std::fill(std::begin(g->before), std::end(g->before), POISON);
    std::fill(std::begin(g->after), std::end(g->after), POISON);
    return g;
}
bool guards_intact(const GuardedFrame& g) {
    for (int i = 0; i < 2 * SCREEN_WIDTH; ++i)
        if (g.before[i] != POISON || g.after[i] != POISON) return false;
    return true;
}

// Up by step for 16 rows, down by step for 16: row 15 brightest, the last row 0.
TEST(IntroBars, BarRisesToItsMiddleRowAndFadesOut) {
    auto g = guarded_frame();
    BlueBarRows bar;
    // The bar goes into a table of rows first, and the fill then paints that table across the
    // frame. With step 14, row 14 is 15 x 14 = 210, row 15 is 224 and row 16 is back at 210.
    draw_blue_bar(bar, 14, 100);
    fill_blue_bars(g->fb, bar, false);
    const int expected[] = {14, 28, 210, 224, 210, 196, 14, 0};
    const int rows[] = {0, 1, 14, 15, 16, 17, 30, 31};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pixel_at(g->fb, 0, 100 + rows[i]), static_cast<uint32_t>(expected[i])) << "row " << rows[i];
        EXPECT_EQ(pixel_at(g->fb, 799, 100 + rows[i]), static_cast<uint32_t>(expected[i])) << "row " << rows[i];
    }
    // The 32 rows fill 100..131, so 99 and 132 are the neighbours just outside.
    EXPECT_EQ(pixel_at(g->fb, 0, 99), 0u);
    EXPECT_EQ(pixel_at(g->fb, 0, 132), 0u);
}

TEST(IntroBars, BarsSwingInTheirBandsAndAreCutAtTheBottom) {
    auto g = guarded_frame();
    for (double phase = 0; phase < 400; phase += 0.7) {
        // With false the background is not painted, so bars left from the previous phase would
        // spoil the search for the first lit row.
        clear_framebuffer(g->fb, 0);
        draw_intro_bars(g->fb, phase, false);
        ASSERT_TRUE(guards_intact(*g)) << "phase " << phase;
        // Stays -1 if no row is lit, which the lower bound below then reports.
        int first_row = -1;
        for (int y = 0; y < SCREEN_HEIGHT && first_row < 0; ++y)
            if (pixel_at(g->fb, 0, y) != 0) first_row = y;
        // The upper bars' top rows swing over 275..475; their first row is never black.
        ASSERT_GE(first_row, 275) << "phase " << phase;
        ASSERT_LE(first_row, 475) << "phase " << phase;
        // A blue value above 255 would carry into green.
        for (int y = 0; y < SCREEN_HEIGHT; ++y) ASSERT_LE(pixel_at(g->fb, 400, y), 0xFFu) << "pure blue";
    }
    // At phase 0 bar 1 (step 2) has its top row at round(100 sin(4 x 3.14 / 90) + 375) = 389.
    clear_framebuffer(g->fb, 0);
    // The sine term is about 13.9, so the top row is 388.9 rounded to 389. Step 2 gives 2 there
    // and 4 on the next row.
    draw_intro_bars(g->fb, 0, false);
    EXPECT_EQ(pixel_at(g->fb, 0, 388), 0u);
    EXPECT_EQ(pixel_at(g->fb, 0, 389), 2u);
    EXPECT_EQ(pixel_at(g->fb, 0, 390), 4u);
}

TEST(IntroBars, OnTheBackgroundEveryRowIsTheBackgroundOrABar) {
    auto expected = guarded_frame();
    auto g = guarded_frame();
    for (const double phase : {0.0, 33.3, 171.9}) {
        // Builds the expected frame in two passes, background and then bars; the single call with
        // true must match it pixel for pixel.
        for (int y = 0; y < SCREEN_HEIGHT; ++y) fill_rows(expected->fb, y, y, intro_background_colour(y));
        draw_intro_bars(expected->fb, phase, false);
        // A row the call failed to repaint would keep this colour and break the comparison.
        clear_framebuffer(g->fb, 0xABCDEF);  // the last frame's stars and texts
        draw_intro_bars(g->fb, phase, true);
        ASSERT_TRUE(guards_intact(*g));
        EXPECT_TRUE(std::equal(std::begin(g->fb.pixels), std::end(g->fb.pixels), std::begin(expected->fb.pixels)))
            << "phase " << phase;
    }
    EXPECT_EQ(intro_background_colour(1), 150u);
    EXPECT_EQ(intro_background_colour(50), 3u);
    EXPECT_EQ(intro_background_colour(51), 0u);
}

TEST(StarField, SameFieldOnEveryRunFromTheUnseededSequence) {
    Random first, second;
    auto a = std::make_unique<StarField>();
    auto b = std::make_unique<StarField>();
    init_star_field(*a, first);
    init_star_field(*b, second);
    for (int i = 1; i <= STAR_COUNT; ++i) {
        ASSERT_EQ(a->star_x[i], b->star_x[i]);
        ASSERT_EQ(a->star_y[i], b->star_y[i]);
        ASSERT_GE(a->star_x[i], 0.0);
        ASSERT_LT(a->star_x[i], 800.0);
        ASSERT_GE(a->star_y[i], 22.0);
        ASSERT_LT(a->star_y[i], 492.0);
    }
    // x from the first value of the sequence, y from the second.
    Random fresh;
    // The order of the two draws matters: x takes the first value and y the second.
    const double u = random_unit(fresh), v = random_unit(fresh);
    EXPECT_EQ(a->star_x[1], u * 800);
    EXPECT_EQ(a->star_y[1], v * 470 + 22);
}

TEST(StarField, StandsStillWhenTheStepIsZero) {
    Random random;
    auto stars = std::make_unique<StarField>();
    init_star_field(*stars, random);
    // A copy, because drawing moves the stars in place.
    const StarField before = *stars;
    auto g = guarded_frame();
    draw_star_field(g->fb, *stars, 0.0);
    for (int i = 1; i <= STAR_COUNT; ++i) ASSERT_EQ(stars->star_x[i], before.star_x[i]);
}

// One star per layer, drawn where it stood and then moved at its layer's speed.
TEST(StarField, EachLayerDrawsBeforeMovingAtItsSpeed) {
    struct Case {
        int star;
        double speed;
        uint32_t core, edge;
    };
    const Case cases[] = {{1, 0.6, 0x222222, 0x111111}, {150, 1.2, 0x444444, 0x222222}, {300, 1.8, 0x999999, 0x444444}};
    for (const Case& c : cases) {
        auto stars = std::make_unique<StarField>();
        // x = 2 lies left of the drawing window, and a star is drawn before it moves, so the
        // others leave no pixel.
        for (int i = 1; i <= STAR_COUNT; ++i) stars->star_x[i] = 2.0, stars->star_y[i] = 30.0;  // out of view
        // The fractions are cut off, not rounded: the core starts at column 100, row 200, which is
        // dot[2][2] in the grid read from 98, 198.
        stars->star_x[c.star] = 100.7;
        stars->star_y[c.star] = 200.9;
        auto g = guarded_frame();
        draw_star_field(g->fb, *stars, 10.0);
        EXPECT_DOUBLE_EQ(stars->star_x[c.star], 100.7 + c.speed * 10.0) << c.star;
        const uint32_t dot[6][6] = {
            {0, 0, 0, 0, 0, 0},
            {0, 0, c.edge, c.edge, 0, 0},
            {0, c.edge, c.core, c.core, c.edge, 0},
            {0, c.edge, c.core, c.core, c.edge, 0},
            {0, 0, c.edge, c.edge, 0, 0},
            {0, 0, 0, 0, 0, 0},
        };
        for (int dy = 0; dy < 6; ++dy)
            for (int dx = 0; dx < 6; ++dx)
                EXPECT_EQ(pixel_at(g->fb, 98 + dx, 198 + dy), dot[dy][dx]) << c.star << " at " << dx << "," << dy;
    }
}

TEST(StarField, OnlyDrawnInsideItsWindowAndWrapsPast800) {
    struct Case {
        double x;
        bool drawn;
        double after;  // x after a step of 1 (speed 0.6)
    };
    // The window is 5 <= x < 796, judged before the move: 4.99 ends at 5.59 yet stays undrawn.
    // 799.8 + 0.6 = 800.4 wraps to 0.4.
    const Case cases[] = {{4.99, false, 5.59},   {5.0, true, 5.6},    {795.99, true, 796.59},
                          {796.0, false, 796.6}, {799.8, false, 0.4}, {800.0, false, 0.6}};
    for (const Case& c : cases) {
        auto stars = std::make_unique<StarField>();
        for (int i = 1; i <= STAR_COUNT; ++i) stars->star_x[i] = 2.0, stars->star_y[i] = 30.0;
        stars->star_x[1] = c.x;
        stars->star_y[1] = 300.0;
        auto g = guarded_frame();
        draw_star_field(g->fb, *stars, 1.0);
        bool any = false;
        for (int x = 0; x < SCREEN_WIDTH; ++x) any = any || pixel_at(g->fb, x, 300) != 0;
        EXPECT_EQ(any, c.drawn) << c.x;
        // Wrapping subtracts 800, which leaves a rounding error, hence the tolerance.
        EXPECT_NEAR(stars->star_x[1], c.after, 1e-9) << c.x;
        EXPECT_TRUE(guards_intact(*g));
    }
}

}  // namespace
