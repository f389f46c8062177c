// Reader input through whole frames of the scripted host: the click latch,
// the buttons, the centre menu's cells and the paging keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "base/platform.h"
#include "app/veldrane.h"
#include "support/scripted_platform.h"

namespace {

enum : int { QUIT = 1, CHARTS, ARTICLES, RULES, HELP, MUTE, MUSIC_1, MUSIC_2, MUSIC_3, MUSIC_4 };

struct Point {
    int x, y;
};

struct ReaderInputTest : ::testing::Test {
    std::unique_ptr<Veldrane> v = std::make_unique<Veldrane>();
    void SetUp() override {
        scripted::reset();
        scripted::set_frame_limit(100000);
        start_up(*v);
        v->run.phase = Phase::reader;
        convert_skin_region(v->skins, 0, 0, 799, 599, 0, 0);
        // Buttons in a row above the menu, lower down in the Carbon skin.
        for (int i = 1; i <= BUTTON_COUNT; ++i) {
            v->buttons.button_rect[0][i] = {10 + 60 * (i - 1), 10, 50, 20};
            v->buttons.button_rect[1][i] = {10 + 60 * (i - 1), 150, 50, 20};
            v->buttons.button_selected[i] = 0;
        }
        v->buttons.button_selected[MUSIC_1] = 1;
        std::fill(std::begin(v->content.menu.menu_entry_enabled), std::end(v->content.menu.menu_entry_enabled), 1);
    }
    static Point button(int i) { return {35 + 60 * (i - 1), 20}; }
    int& selected(int i) { return v->buttons.button_selected[i]; }
    // One reader frame during whose present the mouse is at p with the left
    // button as given; the frame after it acts on what was sampled.
    void frame(Point p, int left) {
        const int next = scripted::presented_frames() + 1;
        scripted::mouse_move(next, p.x, p.y);
        scripted::mouse_left(next, left);
        scripted::frame_of(*v, Phase::reader);
    }
    // A press held for two frames, then released for one: one click.
    void click(Point p) {
        frame(p, 1);
        frame(p, 1);
        frame(p, 0);
    }
    int selected_entry() {
        for (int k = 1; k <= MENU_ENTRIES; ++k)
            if (v->content.menu.menu_selected[k] == 1) return k;
        return 0;
    }
};

TEST_F(ReaderInputTest, OnePressTakesOneActionAcrossFrames) {
    struct Step {
        Point at;
        int left, mute_after, latch_after;
    };
    const Step steps[] = {
        {button(MUTE), 1, 0, 0},                              // sampled at the end of this frame
        {button(MUTE), 1, 1, 1},                              // taken: MUTE on
        {button(MUTE), 1, 1, 1},                              // held: nothing more
        {button(MUSIC_2), 1, 1, 1},                           // moved onto another button while pressed: nothing
        {button(MUSIC_2), 1, 1, 1}, {button(MUTE), 0, 1, 0},  // released: the latch opens after the present
        {button(MUTE), 1, 1, 0},    {button(MUTE), 1, 0, 1},  // a new press: MUTE off, not on again in the same frame
    };
    int n = 0;
    for (const Step& s : steps) {
        frame(s.at, s.left);
        ++n;
        EXPECT_EQ(selected(MUTE), s.mute_after) << "frame " << n;
        EXPECT_EQ(v->input.click_latch, s.latch_after) << "frame " << n;
        EXPECT_EQ(selected(MUSIC_2), 0) << "frame " << n;
    }
}

TEST_F(ReaderInputTest, ButtonHeldFromTheIntroActsInTheSecondFrame) {
    scripted::mouse_move(1, button(MUTE).x, button(MUTE).y);
    scripted::mouse_left(1, 1);
    scripted::present_frame(v->fb.pixels);  // the intro's last frame
    scripted::frame_of(*v, Phase::reader);
    EXPECT_EQ(selected(MUTE), 0);
    scripted::frame_of(*v, Phase::reader);
    EXPECT_EQ(selected(MUTE), 1);
}

TEST_F(ReaderInputTest, MenuCellsHaveStrictBounds) {
    struct Case {
        Point at;
        int entry;  // selected after the click; 0 none, 21 the switch
    };
    const Case cases[] = {
        {{147, 61}, 1},  {{146, 61}, 0},  {{390, 71}, 1},  {{391, 71}, 0},   {{200, 60}, 0},   {{200, 72}, 0},
        {{200, 73}, 2},  {{200, 119}, 5}, {{200, 120}, 0}, {{395, 80}, 0},   {{401, 61}, 6},   {{400, 61}, 0},
        {{644, 107}, 9}, {{645, 107}, 0}, {{644, 108}, 0}, {{401, 109}, 21}, {{644, 119}, 21},
    };
    for (const Case& c : cases) {
        clear_menu_selection(*v);
        v->input = {};
        v->input.menu_set = 1;
        v->input.mouse_x = c.at.x;
        v->input.mouse_y = c.at.y;
        v->input.mouse_button = 1;
        v->page_change = {};
        handle_menu_click(*v);
        EXPECT_EQ(v->input.click_latch, 1) << c.at.x << "," << c.at.y;  // used up, hit or not
        if (c.entry == 21) {
            EXPECT_EQ(v->input.menu_set, 2) << c.at.x << "," << c.at.y;
            EXPECT_EQ(v->page_change.asked, 0);
        } else {
            EXPECT_EQ(selected_entry(), c.entry) << c.at.x << "," << c.at.y;
            EXPECT_EQ(v->page_change.asked, c.entry ? 1 : 0) << c.at.x << "," << c.at.y;  // the page it shows next
            if (c.entry) {
                EXPECT_EQ(v->page_change.slot, c.entry);
            }
            EXPECT_EQ(v->input.menu_set, 1);
        }
    }
}

TEST_F(ReaderInputTest, DisabledAndShownEntriesDoNothing) {
    v->input.menu_set = 2;
    v->content.menu.menu_entry_enabled[13] = 0;
    const int frames = scripted::presented_frames();
    click({200, 65});                                     // entry 11, the page shown
    click({200, 77});                                     // entry 13, disabled
    EXPECT_EQ(scripted::presented_frames() - frames, 6);  // no wipe
    EXPECT_EQ(selected_entry(), 11);
}

TEST_F(ReaderInputTest, PagesFromButtonsAndMenuKeepOneSelection) {
    struct Step {
        Point at;
        int rules, help, articles, entry, frames;  // state after the click, frames it presented
    };
    const Step steps[] = {
        {button(RULES), 1, 0, 1, 0, 153},  // page 12; ARTICLES lit again in the same frame
        {button(RULES), 1, 0, 1, 0, 3},    // lit: the click is used up
        {{200, 77}, 0, 0, 1, 13, 153},     // a menu entry turns RULES off
        {button(HELP), 0, 1, 1, 0, 153},   {button(RULES), 1, 0, 1, 0, 153},  // RULES after HELP: HELP off, no entry
        {button(ARTICLES), 1, 0, 1, 0, 3},                                    // lit
    };
    int n = 0;
    for (const Step& s : steps) {
        const int frames = scripted::presented_frames();
        click(s.at);
        ++n;
        EXPECT_EQ(selected(RULES), s.rules) << "click " << n;
        EXPECT_EQ(selected(HELP), s.help) << "click " << n;
        EXPECT_EQ(selected(ARTICLES), s.articles) << "click " << n;
        EXPECT_EQ(selected_entry(), s.entry) << "click " << n;
        EXPECT_EQ(scripted::presented_frames() - frames, s.frames) << "click " << n;
    }
    EXPECT_EQ(v->page.top_line, 0);
}

TEST_F(ReaderInputTest, SwitchCellAndMenuButtonsChangeTheMenu) {
    click({500, 115});
    EXPECT_EQ(v->input.menu_set, 1);
    EXPECT_EQ(selected(CHARTS), 1);  // lit by the frames after the switch
    EXPECT_EQ(selected(ARTICLES), 0);
    click({500, 115});
    EXPECT_EQ(v->input.menu_set, 2);
    click(button(CHARTS));
    EXPECT_EQ(v->input.menu_set, 1);
    EXPECT_EQ(selected(CHARTS), 1);
    EXPECT_EQ(selected(ARTICLES), 0);
    EXPECT_EQ(selected_entry(), 11);  // the page shown does not change
}

TEST_F(ReaderInputTest, MusicButtonWhileMutedStartsThatTune) {
    click(button(MUTE));
    ASSERT_EQ(selected(MUTE), 1);
    v->music.song_scroll_index = 30;
    click(button(MUSIC_3));
    EXPECT_EQ(selected(MUTE), 0);
    for (int i = MUSIC_1; i <= MUSIC_4; ++i) EXPECT_EQ(selected(i), i == MUSIC_3 ? 1 : 0) << i;
    EXPECT_EQ(v->music.current_song, 3);
    EXPECT_EQ(v->music.song_scroll_index, 1);
}

TEST_F(ReaderInputTest, QuitEndsTheLoopAfterItsFrameIsShown) {
    const int frames = scripted::presented_frames();
    frame(button(QUIT), 1);
    frame(button(QUIT), 1);
    EXPECT_EQ(v->quit_requested, 1);
    EXPECT_EQ(scripted::presented_frames() - frames, 2);
    scripted::run(*v);
    EXPECT_EQ(scripted::presented_frames() - frames, 2);
}

TEST_F(ReaderInputTest, SkinKeysSwitchTheButtonRectangles) {
    EXPECT_EQ(veldrane_next_skin_key(*v), VK_F2);  // what a host's one skin button sends while Grunge shows
    scripted::tap_key(scripted::presented_frames() + 1, VK_F2);
    frame(button(MUTE), 0);
    frame(button(MUTE), 0);
    EXPECT_EQ(v->input.active_skin, 2);
    EXPECT_EQ(veldrane_next_skin_key(*v), VK_F1);
    click(button(MUTE));  // the Grunge place of MUTE is empty in the Carbon skin
    EXPECT_EQ(selected(MUTE), 0);
    click({button(MUTE).x, 160});
    EXPECT_EQ(selected(MUTE), 1);
    scripted::tap_key(scripted::presented_frames() + 1, VK_F1);
    frame(button(MUTE), 0);
    frame(button(MUTE), 0);
    EXPECT_EQ(v->input.active_skin, 1);
}

// A wipe's frames ask for no key: a press made during one waits for the
// first frame that asks, a new press there only while the key is still down.
TEST_F(ReaderInputTest, KeyPressedDuringAWipeActsInTheFirstFrameAfterIt) {
    const struct {
        const char* what;
        int up_after;  // presents after the wipe's tenth frame
        bool at_end;
    } cases[] = {{"held past the wipe", 300, true}, {"let go within it", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v->content.menu.menu_selected[11] = 1;
        frame(button(RULES), 0);  // a fresh press below, whatever the case before left
        v->buttons.button_selected[RULES] = 0;
        frame(button(RULES), 1);
        const int wipe = scripted::presented_frames() + 10;
        scripted::key_down(wipe, VK_END);
        scripted::key_up(wipe + c.up_after, VK_END);
        frame(button(RULES), 1);  // RULES taken: the wipes, the page, the rest of this frame
        ASSERT_EQ(scripted::presented_frames(), wipe + 141);
        ASSERT_EQ(v->page.top_line == v->page.line_count - VISIBLE_LINES, c.at_end);
        ASSERT_GT(v->page.line_count, VISIBLE_LINES);
        frame(button(RULES), 0);
        scripted::step(*v);  // up by now in either case
        scripted::step(*v);
    }
}

TEST_F(ReaderInputTest, PagingKeysAndMouseClamping) {
    struct Case {
        int line_count, top_before;
        int keys[2];
        int top_after;
    };
    const Case cases[] = {
        {100, 10, {VK_PRIOR}, 0},        {100, 40, {VK_PRIOR}, 7},
        {100, 0, {VK_NEXT}, 33},         {100, 60, {VK_NEXT}, 67},
        {33, 0, {VK_NEXT}, 0},           {20, 0, {VK_END}, 0},
        {100, 5, {VK_END}, 67},          {100, 50, {VK_HOME}, 0},
        {100, 20, {VK_END, VK_HOME}, 0}, {100, 0, {VK_PRIOR, VK_NEXT}, 33},
    };
    for (const Case& c : cases) {
        v->page.line_count = c.line_count;
        v->page.top_line = c.top_before;
        v->page.scroll_offset = 6;
        const int next = scripted::presented_frames() + 1;
        for (int key : c.keys)
            if (key) scripted::tap_key(next, key);
        scripted::present_frame(v->fb.pixels);
        scripted::hand_input(*v);
        poll_reader_input(*v);
        EXPECT_EQ(v->page.top_line, c.top_after) << c.line_count << " lines from " << c.top_before;
        EXPECT_EQ(v->page.scroll_offset, 6);
        scripted::present_frame(v->fb.pixels);  // the keys go up
    }
    const struct { Point in, out; } mice[] = {{{-5, 700}, {1, 589}}, {{800, 0}, {789, 1}}, {{400, 300}, {400, 300}}};
    for (const auto& m : mice) {
        scripted::mouse_move(scripted::presented_frames() + 1, m.in.x, m.in.y);
        scripted::present_frame(v->fb.pixels);
        scripted::hand_input(*v);
        poll_reader_input(*v);
        EXPECT_EQ(v->input.mouse_x, m.out.x);
        EXPECT_EQ(v->input.mouse_y, m.out.y);
    }
}

}  // namespace
