// The run end to end through the scripted host, and the reader loop's own
// scrolling steps.
#include <gtest/gtest.h>

#include <memory>

#include "base/assets.h"
#include "base/platform.h"
#include "app/veldrane.h"
#include "support/scripted_platform.h"
#include "support/run_steps.h"

namespace {

struct Run : ::testing::Test {
    void SetUp() override { scripted::reset(); }
};

// Frames presented before the intro's first frame: one black frame and three
// half-second flashes.
int frames_before_intro() {
    scripted::reset();
    int first_intro_frame = 0;
    scripted::set_frame_limit(400);
    // The intro's background has a blue row 1; the flashes fill every row with bands.
    scripted::on_present([&](int frame, const uint32_t* pixels) {
        if (!first_intro_frame && frame > 1 && pixels[800] == 150 && pixels[800 * 60] == 0) first_intro_frame = frame;
    });
    scripted::tap_key(200, VK_ESCAPE);
    scripted::tap_key(600, VK_ESCAPE);
    scripted::run();
    return first_intro_frame;
}

TEST_F(Run, EscapeThatEndsTheIntroDoesNotEndTheReader) {
    // Escape pressed in the intro and held: the reader keeps running until a new press.
    scripted::key_down(150, VK_ESCAPE);
    scripted::key_up(500, VK_ESCAPE);
    scripted::key_down(520, VK_ESCAPE);
    EXPECT_EQ(scripted::run(), 0);
    EXPECT_EQ(scripted::presented_frames(), 520);
    EXPECT_FALSE(scripted::display_is_open());
    EXPECT_TRUE(scripted::pointer_hidden());
}

TEST_F(Run, HeldEscapeAndButtonKeepTheScreenBlackUntilReleased) {
    scripted::key_down(0, VK_ESCAPE);
    scripted::mouse_left(0, 1);
    scripted::key_up(10, VK_ESCAPE);
    scripted::mouse_left(20, 0);
    int black_frames = 0;
    scripted::on_present([&](int frame, const uint32_t* pixels) {
        if (frame <= 20) black_frames += pixels[0] == 0 && pixels[800 * 599 + 799] == 0;
    });
    scripted::tap_key(300, VK_ESCAPE);
    scripted::tap_key(700, VK_ESCAPE);
    EXPECT_EQ(scripted::run(), 0);
    EXPECT_EQ(black_frames, 20);  // the wait's frames, then the one black frame after it
}

TEST_F(Run, DisplayThatCannotOpenEndsWithMinusOne) {
    scripted::set_display_fails(true);
    EXPECT_EQ(scripted::run(), -1);
    EXPECT_EQ(scripted::presented_frames(), 0);
}

TEST_F(Run, TerminationSignalEndsTheRunNormally) {
    scripted::on_present([](int frame, const uint32_t*) {
        if (frame == 120) scripted::request_termination();
    });
    EXPECT_EQ(scripted::run(), 0);
    EXPECT_LE(scripted::presented_frames(), 121);
    EXPECT_FALSE(scripted::display_is_open());
}

TEST_F(Run, IntroStartsAfterTheOpeningFlashes) {
    const int first = frames_before_intro();
    // Three flashes of half a second at 1/60 s plus 1 ms per frame.
    EXPECT_GT(first, 60);
    EXPECT_LT(first, 120);
}

// With the SID emulation's set-up on a thread of its own, as on the SDL host:
// the first tune plays.
TEST_F(Run, SidSetUpBesideTheStartIsReadyForTheFirstTune) {
    scripted::set_work_on_thread(true);
    bool sid_in_intro = false;
    scripted::on_present([&](int frame, const uint32_t*) {
        if (frame == 190) sid_in_intro = scripted::streams_opened() == 1 && !scripted::stream(1).paused;
    });
    scripted::tap_key(200, VK_ESCAPE);
    scripted::tap_key(600, VK_ESCAPE);
    EXPECT_EQ(scripted::run(), 0);
    EXPECT_TRUE(sid_in_intro || asset_sid_1_size == 0);
}

// A run that cannot open its display ends at once, before the set-up on its
// thread has even started; freeing the state waits for that work, which
// writes into it.
TEST_F(Run, FreeingTheStateAfterARunWithoutDisplayWaitsForTheSidSetUp) {
    scripted::set_work_on_thread(true);
    scripted::hold_work(true);
    scripted::set_display_fails(true);
    Veldrane* v = veldrane_create();
    EXPECT_EQ(scripted::run(*v), -1);
    EXPECT_FALSE(scripted::work_done());
    veldrane_destroy(v);
    EXPECT_TRUE(scripted::work_done());
}

struct Reader : ::testing::Test {
    std::unique_ptr<Veldrane> v = std::make_unique<Veldrane>();
    void SetUp() override {
        scripted::reset();
        start_up(*v);
        v->run.phase = Phase::reader;
    }
    void page_of(int lines) {
        v->page.line_count = lines;
        v->page.top_line = 0;
        v->page.scroll_offset = 0;
    }
};

TEST_F(Reader, ArrowKeysStepTheOffsetThroughZeroSixAndTwelve) {
    page_of(100);
    struct Step {
        int key;
        int top_before, offset_before, top_after, offset_after;
    };
    const Step steps[] = {
        {VK_DOWN, 5, 0, 6, 6}, {VK_UP, 5, 0, 5, 6},    {VK_DOWN, 5, 6, 6, 12},
        {VK_UP, 5, 6, 4, 0},   {VK_DOWN, 5, 12, 5, 6}, {VK_UP, 5, 12, 4, 6},
    };
    int frame = 1;
    for (const Step& s : steps) {
        v->page.top_line = s.top_before;
        v->page.scroll_offset = s.offset_before;
        scripted::key_down(frame, s.key);
        scripted::present_frame(v->fb.pixels);  // the key goes down during this present
        scripted::hand_input(*v);
        scroll_lines_by_keys(*v);
        scripted::key_up(frame + 1, s.key);
        scripted::present_frame(v->fb.pixels);
        frame += 2;
        EXPECT_EQ(v->page.top_line, s.top_after) << "key " << s.key << " from " << s.offset_before;
        EXPECT_EQ(v->page.scroll_offset, s.offset_after) << "key " << s.key << " from " << s.offset_before;
    }
}

TEST_F(Reader, UpAndDownHeldTogetherApplyDownFirst) {
    page_of(100);
    v->page.top_line = 10;
    scripted::key_down(1, VK_DOWN);
    scripted::key_down(1, VK_UP);
    scripted::present_frame(v->fb.pixels);
    scripted::hand_input(*v);
    scroll_lines_by_keys(*v);  // Down: offset 0 -> -6 -> 6, top 11; Up: offset 12 -> 0, top 10
    EXPECT_EQ(v->page.top_line, 10);
    EXPECT_EQ(v->page.scroll_offset, 0);
}

TEST_F(Reader, ArrowKeysDoNothingOnAPageThatFits) {
    page_of(33);
    scripted::key_down(1, VK_DOWN);
    scripted::present_frame(v->fb.pixels);
    scripted::hand_input(*v);
    scroll_lines_by_keys(*v);
    EXPECT_EQ(v->page.top_line, 0);
    EXPECT_EQ(v->page.scroll_offset, 0);
}

TEST_F(Reader, TwoWheelStepsScrollEightLinesClamped) {
    page_of(60);
    scripted::wheel(1, -2);
    scripted::present_frame(v->fb.pixels);
    scripted::hand_input(*v);
    scroll_lines_by_wheel(*v);
    EXPECT_EQ(v->page.top_line, 8);
    scripted::wheel(2, -6);  // 24 more lines, clamped to 60 - 33
    scripted::present_frame(v->fb.pixels);
    scripted::hand_input(*v);
    scroll_lines_by_wheel(*v);
    EXPECT_EQ(v->page.top_line, 27);
    scripted::wheel(3, 3);
    scripted::present_frame(v->fb.pixels);
    scripted::hand_input(*v);
    scroll_lines_by_wheel(*v);
    EXPECT_EQ(v->page.top_line, 15);
    scripted::wheel(4, 9);
    scripted::present_frame(v->fb.pixels);
    scripted::hand_input(*v);
    scroll_lines_by_wheel(*v);
    EXPECT_EQ(v->page.top_line, 0);
    EXPECT_EQ(v->page.scroll_offset, 0);
}

TEST_F(Reader, ShortPagesRestAtOffsetFiveAfterTheirFirstFrame) {
    page_of(20);
    convert_skin_region(v->skins, 0, 0, 799, 599, 0, 0);
    scripted::frame_of(*v, Phase::reader);
    EXPECT_EQ(v->page.scroll_offset, 5);
    page_of(33);
    scripted::frame_of(*v, Phase::reader);
    EXPECT_EQ(v->page.scroll_offset, 0);  // 33 lines still take the scroll bar's steps
}

}  // namespace
