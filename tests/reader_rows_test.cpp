// The reader frame redraws only the rows whose picture changed. Two readers
// go through the same changes frame for frame: one shows every frame and so
// keeps rows, the other is never shown and so draws every frame from
// nothing. Their pictures must be the same at every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/reader_parts.h"
#include "app/veldrane.h"
#include "base/platform.h"
#include "render/transitions.h"
#include "support/dice.h"
#include "support/scripted_platform.h"
#include "support/trace_hash.h"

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

// A few numbers from one roll, for the key changes.
struct Roll {
    uint32_t left;
    int in(int first, int last) {
        const auto span = static_cast<uint32_t>(last - first + 1);
        const int value = first + static_cast<int>(left % span);
        left = left / span * 2654435761u + 12345u;  // stirred, so a long run of picks stays varied
        return value;
    }
};

void move_mouse(Veldrane& v, int x, int y) {
    v.input.mouse_x = x;
    v.input.mouse_y = y;
}

void skin_change(Veldrane& v, uint32_t) { v.input.active_skin = v.input.active_skin % SKIN_COUNT + 1; }

void buttons_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    switch (r.in(0, 3)) {
    case 0: {
        const ButtonRect& b = button_rect(v.buttons, v.input.active_skin, r.in(1, BUTTON_COUNT));
        move_mouse(v, b.x + b.w / 2, b.y + b.h / 2);
        break;
    }
    case 1: v.buttons.button_selected[r.in(1, BUTTON_COUNT)] ^= 1; break;
    case 2: v.input.click_latch ^= 1; break;
    default: v.input.mouse_button ^= 1; break;
    }
}
void menu_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    switch (r.in(0, 3)) {
    case 0: move_mouse(v, r.in(150, 640), r.in(58, 122)); break;
    case 1: v.input.menu_set = v.input.menu_set == 1 ? 2 : 1; break;
    case 2: {
        int* selected = v.content.menu.menu_selected;
        std::fill_n(selected, MENU_ENTRIES + 1, 0);
        selected[r.in(1, MENU_ENTRIES)] = 1;
        break;
    }
    default: v.input.click_latch ^= 1; break;
    }
}
void bands_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    LoadedPage& page = v.page;
    if (r.in(0, 1) == 0) {
        load_page(page, v.content.tables, r.in(1, PAGE_SLOTS - 1));
        return;
    }
    page.top_line = r.in(0, std::max(page.line_count - VISIBLE_LINES, 0));
    page.scroll_offset = r.in(0, 2) * 6;
}
void text_change(Veldrane& v, uint32_t roll) {
    // One cell of a page of the same length at the same place, as a load can give.
    Roll r{roll};
    LoadedPage& page = v.page;
    page.glyph_cell[static_cast<std::size_t>(cell_index(page.top_line + 3, r.in(1, 79)))] =
        static_cast<uint8_t>(r.in('A', 'Z'));
    ++page.revision;
}
void bars_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    if (r.in(0, 1) == 0) {
        v.buttons.button_selected[BUTTON_MUTE] ^= 1;
        return;
    }
    for (double& top : v.music.bar_top) top = r.in(BAR_CEILING - 5, BAR_BASE + 1);
}
void scroller_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    v.music.current_song = r.in(1, 4);
    v.music.song_scroll_index = r.in(1, 3);
}
void scroll_bar_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    if (r.in(0, 1) == 0) move_mouse(v, r.in(776, 795), r.in(190, 570));
    else v.input.mouse_button ^= 1;
}
void cursor_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    move_mouse(v, r.in(1, 799), r.in(1, 599));
}

// One change per part of reader_parts, in its order: what the user or the
// music could change of what the part is drawn from (`roll`: any
// non-negative number). The twin test goes through these, so a part in the
// table is covered by it.
struct PartChange {
    const char* part;
    void (*change)(Veldrane& v, uint32_t roll);
};
const PartChange part_changes[] = {
    {"skin", skin_change},
    {"buttons", buttons_change},
    {"menu", menu_change},
    {"line bands", bands_change},
    {"page text", text_change},
    {"note bars", bars_change},
    {"song scroller", scroller_change},
    {"scroll bar", scroll_bar_change},
    {"cursor", cursor_change},
};
static_assert(std::size(part_changes) == READER_PARTS, "every part of the reader needs its change here");

// One change of what the reader shows, the same for both: a change of one
// part's key as the table gives it, a wipe shown in between, or a frame in
// which only the animation moves. Returns the part (or "wipe", "still").
std::string change(Dice& dice, Veldrane& v) {
    const int pick = dice.in(0, READER_PARTS + 5);
    const auto roll = static_cast<uint32_t>(dice.next());
    if (pick < READER_PARTS) {
        part_changes[pick].change(v, roll);
        return part_changes[pick].part;
    }
    if (pick == READER_PARTS) return "wipe";
    v.timing.anim_clock += roll % 9;
    return "still";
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
    std::map<std::string, int> changes;
    for (int frame = 1; frame <= 1500; ++frame) {
        Dice twin = dice;
        const std::string what = change(dice, *shown);
        change(twin, *unshown);
        ++changes[what];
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
    for (const PartChange& part : part_changes) EXPECT_GT(changes[part.part], 20) << part.part;
    // Still frames redraw the moving parts only: most rows are kept.
    ASSERT_GT(still_frames, 0);
    EXPECT_GT(kept_rows / still_frames, SCREEN_HEIGHT / 2);
}

// The same check through the real program and its input path: one scripted
// run of the reader (the mouse over buttons, menu and scroll bar, clicks,
// drags, the wheel, the keys; page changes with their wipes) twice, once as
// it runs, keeping rows, and once with every reader frame drawn from nothing.
// Each presented picture must be the same in both.
struct ReaderScript {
    int first_frame, last_frame;
};

bool on_quit(const Buttons& b, int x, int y) {
    for (const ButtonRect* r : {&b.button_rect[0][1], &b.button_rect[1][1]})
        if (r->x - 2 <= x && x <= r->x + r->w + 2 && r->y - 2 <= y && y <= r->y + r->h + 2) return true;
    return false;
}

// Random input from frame `first` to `last`, QUIT left alone; Escape after it.
void script_reader_input(const Buttons& b, Dice& dice, ReaderScript span) {
    int held_until = 0;
    for (int f = span.first_frame; f < span.last_frame; f += dice.in(1, 8)) {
        int x = 0, y = 0;
        switch (dice.in(0, 9)) {
        case 0: {
            const ButtonRect& r = dice.one_in(2) ? b.button_rect[0][dice.in(2, BUTTON_COUNT)]
                                                 : b.button_rect[1][dice.in(2, BUTTON_COUNT)];
            x = r.x + dice.in(0, r.w), y = r.y + dice.in(0, r.h);
            break;
        }
        case 1: x = dice.in(140, 650), y = dice.in(55, 125); break;   // the menu
        case 2: x = dice.in(770, 799), y = dice.in(190, 575); break;  // the scroll bar
        case 3: x = dice.in(0, 799), y = dice.in(0, 599); break;
        case 4:
            if (f > held_until) {
                held_until = f + dice.in(1, 40);
                scripted::mouse_left(f, 1);
                scripted::mouse_left(held_until, 0);
            }
            continue;
        case 5: scripted::wheel(f, dice.in(-3, 3)); continue;
        case 6: {
            const int key = dice.one_in(2) ? VK_UP : VK_DOWN;
            scripted::key_down(f, key);
            scripted::key_up(f + dice.in(1, 20), key);
            continue;
        }
        case 7: scripted::tap_key(f, VK_F1 + dice.in(0, 1)); continue;
        default: {
            const int keys[] = {VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
            scripted::tap_key(f, keys[dice.in(0, 3)]);
            continue;
        }
        }
        if (!on_quit(b, x, y)) scripted::mouse_move(f, x, y);
    }
    scripted::tap_key(span.last_frame + 20, VK_ESCAPE);
}

// A hash of every presented picture of the scripted run.
std::vector<uint64_t> run_pictures(const Buttons& buttons, bool from_nothing) {
    scripted::reset();
    constexpr ReaderScript span{340, 6340};  // the reader's first frame comes near 330
    scripted::tap_key(150, VK_ESCAPE);       // the end of the intro
    scripted::set_frame_limit(span.last_frame + 1000);
    Dice dice{26};
    script_reader_input(buttons, dice, span);
    auto v = std::make_unique<Veldrane>();
    std::vector<uint64_t> pictures;
    scripted::on_present([&](int, const uint32_t* pixels) {
        pictures.push_back(trace::hash_words(pixels, SCREEN_PIXELS));
        // The next reader frame finds no frame of its own on the screen.
        if (from_nothing) v->reader_rows.drawn_at = -10;
    });
    EXPECT_EQ(scripted::run(*v), 0);
    scripted::on_present(nullptr);
    EXPECT_EQ(scripted::false_kept_rows(), 0);
    return pictures;
}

TEST(ReaderRows, TheRealInputPathShowsWhatFramesFromNothingShow) {
    Buttons buttons;
    BuiltinDataStream stream = builtin_data_stream();
    CursorImages cursors;
    read_cursor_pattern(stream, cursors);  // the cursor comes first in the stream
    read_button_table(stream, buttons);
    const std::vector<uint64_t> kept = run_pictures(buttons, false);
    const std::vector<uint64_t> whole = run_pictures(buttons, true);
    ASSERT_GT(kept.size(), 6000u);
    ASSERT_EQ(kept.size(), whole.size());
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], whole[i]) << "present " << i + 1;
}

}  // namespace
