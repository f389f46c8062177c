// The reader frame redraws only the rows whose picture changed. Two readers
// go through the same changes frame for frame: one shows every frame and so
// keeps rows, the other is never shown and so draws every frame from
// nothing. Their pictures must be the same at every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/veldrane.h"
#include "render/transitions.h"
#include "support/dice.h"
#include "support/scripted_platform.h"

namespace {

// As the run shows a frame: presented and counted.
void show(Veldrane& v, const uint8_t* kept_rows = nullptr) {
    scripted::present_frame(v.fb.pixels, kept_rows);
    ++v.frames_shown;
}

std::unique_ptr<Veldrane> reader() {
    auto v = std::make_unique<Veldrane>();
    start_up(*v);
    convert_skin_region(v->skins, 0, 0, 799, 599, 0, 0);
    v->buttons.button_selected[7] = 1;  // MUSIC 1 lit, as the reader opens
    return v;
}

// One change of what the reader shows, the same for both; its name for a failure.
std::string change(Dice& dice, Veldrane& v) {
    ReaderInput& in = v.input;
    LoadedPage& page = v.page;
    switch (dice.in(0, 19)) {
    case 0: {
        const ButtonRect& r = button_rect(v.buttons, in.active_skin, dice.in(1, BUTTON_COUNT));
        in.mouse_x = r.x + r.w / 2, in.mouse_y = r.y + r.h / 2;
        return "onto a button";
    }
    case 1: in.mouse_x = dice.in(150, 640), in.mouse_y = dice.in(58, 122); return "over the menu";
    case 2: in.mouse_x = dice.in(776, 795), in.mouse_y = dice.in(190, 570); return "onto the scroll bar";
    case 3: in.mouse_x = dice.in(1, 799), in.mouse_y = dice.in(1, 599); return "anywhere";
    case 4: in.mouse_button ^= 1; return "left button";
    case 5: in.click_latch ^= 1; return "click latch";
    case 6: in.active_skin = in.active_skin == 1 ? 2 : 1; return "skin";
    case 7: in.menu_set = in.menu_set == 1 ? 2 : 1; return "menu set";
    case 8: {
        int* selected = v.content.menu.menu_selected;
        std::fill_n(selected, MENU_ENTRIES + 1, 0);
        selected[dice.in(1, MENU_ENTRIES)] = 1;
        return "menu entry";
    }
    case 9: v.buttons.button_selected[dice.in(1, BUTTON_COUNT)] ^= 1; return "button selection";
    case 10: load_page(page, v.content.tables, dice.in(1, PAGE_SLOTS - 1)); return "page";
    case 11:
        page.top_line = dice.in(0, std::max(page.line_count - VISIBLE_LINES, 0));
        page.scroll_offset = dice.in(0, 2) * 6;
        return "scroll";
    case 12:
        for (double& top : v.music.bar_top) top = dice.in(BAR_CEILING - 5, BAR_BASE + 1);
        return "bars";
    case 13: v.music.current_song = dice.in(1, 4); return "song";
    case 14: return "wipe";
    case 15:  // a page of the same length at the same place, as a load can give
        page.glyph_cell[static_cast<std::size_t>(cell_index(page.top_line + 3, dice.in(1, 79)))] = 'X';
        ++page.revision;
        return "a cell";
    default: v.timing.anim_clock += dice.in(0, 8); return "still";
    }
}

bool same_picture(const Veldrane& a, const Veldrane& b, int& first_row) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        if (std::memcmp(&a.fb.pixels[y * SCREEN_WIDTH], &b.fb.pixels[y * SCREEN_WIDTH], SCREEN_WIDTH * 4) != 0) {
            first_row = y;
            return false;
        }
    }
    return true;
}

TEST(ReaderRows, AFrameThatKeepsRowsShowsWhatAFrameFromNothingShows) {
    scripted::reset();
    auto shown = reader();
    auto unshown = reader();
    Dice dice{41};
    long kept_rows = 0, still_frames = 0;
    for (int frame = 1; frame <= 1500; ++frame) {
        Dice twin = dice;
        const std::string what = change(dice, *shown);
        change(twin, *unshown);
        if (what == "wipe") {
            // A wipe's frame is shown in between: the next frame keeps nothing.
            for (Veldrane* v : {shown.get(), unshown.get()}) {
                redraw_screen(*v);
                draw_wipe_stripes(v->fb, 300, v->input.active_skin);
            }
            show(*shown);
        }
        draw_reader_frame(*shown);
        show(*shown, shown->reader_rows.kept);
        draw_reader_frame(*unshown);
        int row = -1;
        ASSERT_TRUE(same_picture(*shown, *unshown, row)) << "frame " << frame << " after " << what << ": row " << row;
        if (what == "still") {
            ++still_frames;
            for (const uint8_t k : shown->reader_rows.kept) kept_rows += k;
        }
    }
    EXPECT_EQ(scripted::false_kept_rows(), 0);
    // Still frames redraw the moving parts only: most rows are kept.
    ASSERT_GT(still_frames, 0);
    EXPECT_GT(kept_rows / still_frames, SCREEN_HEIGHT / 2);
}

}  // namespace
