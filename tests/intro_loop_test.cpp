// The intro through its real frame loop on the scripted host: the first
// frame's standstill and the welcome's four-second hold.
#include <gtest/gtest.h>

#include <memory>

#include "base/assets.h"
#include "base/platform.h"
#include "app/veldrane.h"
#include "support/scripted_platform.h"
#include "support/run_steps.h"

namespace {

struct IntroLoop : ::testing::Test {
    void SetUp() override { scripted::reset(); }
};

// The run stepped up to the star field's filling, before the opening flashes.
std::unique_ptr<Veldrane> stars_filled() {
    auto v = std::make_unique<Veldrane>();
    while (!(v->run.phase == Phase::opening_flashes && v->run.part == 2)) {
        scripted::step(*v);
        end_shown_frame(*v);
    }
    return v;
}

// One whole intro frame: drawn, presented, paused, its clocks read.
void intro_frame(Veldrane& v) { scripted::frame_of(v, Phase::intro); }

TEST_F(IntroLoop, FirstFrameLeavesStarsAndScrollerStillThenTheyMove) {
    auto v = stars_filled();
    const StarField start = v->intro.stars;
    intro_frame(*v);  // the first, after the opening flashes
    for (int i = 1; i <= STAR_COUNT; ++i) ASSERT_EQ(v->intro.stars.star_x[i], start.star_x[i]) << i;
    EXPECT_EQ(v->intro.scroller.scroll_x, 0.0);
    EXPECT_EQ(v->intro.scroller.scroll_index, 1);

    const double step = v->timing.intro_step;  // the first frame's length
    ASSERT_GT(step, 0.0);
    ASSERT_LT(step, 5.0);
    intro_frame(*v);
    EXPECT_DOUBLE_EQ(v->intro.scroller.scroll_x, -step);
    for (const int i : {1, 101, 201}) {
        const double speed = i == 1 ? 0.6 : i == 101 ? 1.2 : 1.8;
        double expected = start.star_x[i] + speed * step;
        if (expected > 800) expected -= 800;
        EXPECT_DOUBLE_EQ(v->intro.stars.star_x[i], expected) << i;
    }
}

TEST_F(IntroLoop, WelcomeStandsStillForFourSecondsOfClock) {
    auto v = stars_filled();
    const std::string& text = v->content.texts.intro_scroll_text;
    IntroScroller& s = v->intro.scroller;
    // 66 leading spaces, then the marker that opens the welcome.
    for (int frame = 0; frame < 3000 && s.scroll_index != 67; ++frame) intro_frame(*v);
    ASSERT_EQ(s.scroll_index, 67);
    ASSERT_EQ(text[66], 'a');
    EXPECT_EQ(text.substr(67, 25), "     ** WELCOME **       ");

    // The marker's blank cell stands at the left edge, the welcome centred.
    const double held_x = s.scroll_x;
    EXPECT_GT(held_x, -5.0);
    EXPECT_LE(held_x, 0.0);
    const double held_from = seconds_clock();
    const double phase_from = v->timing.intro_phase;
    while (s.scroll_x == held_x) intro_frame(*v);
    EXPECT_NEAR(seconds_clock() - held_from, 4.0, 0.05);
    EXPECT_NEAR(v->timing.intro_phase - phase_from, 200.0, 3.0);  // the waves went on meanwhile
    EXPECT_EQ(s.scroll_index, 67);
}

}  // namespace
