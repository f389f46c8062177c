#include "app/reader_input.h"

#include <algorithm>

#include "base/input.h"
#include "app/veldrane.h"

namespace {

enum : int { BUTTON_QUIT = 1, BUTTON_CHARTS, BUTTON_ARTICLES, BUTTON_RULES, BUTTON_HELP };

// A press no step has taken yet.
bool fresh_press(const Veldrane& v) { return v.input.mouse_button != 0 && v.input.click_latch != 1; }

void press_group_button(Veldrane& v, int i) {
    int* selected = v.buttons.button_selected;
    v.input.click_latch = 1;
    std::fill(selected + 1, selected + 6, 0);
    selected[i] = 1;
    switch (i) {
    case BUTTON_QUIT: v.quit_requested = 1; break;
    case BUTTON_CHARTS: v.input.menu_set = 1; break;
    case BUTTON_ARTICLES: v.input.menu_set = 2; break;
    case BUTTON_RULES: change_page(v, RULES_SLOT); break;  // the menu is cleared after the page change
    case BUTTON_HELP: change_page(v, HELP_SLOT); break;
    default: break;
    }
}

void press_music_button(Veldrane& v, int i) {
    int* selected = v.buttons.button_selected;
    v.input.click_latch = 1;
    std::fill(selected + BUTTON_MUSIC_1, selected + BUTTON_COUNT + 1, 0);
    selected[BUTTON_MUTE] = 0;  // the music plays again
    selected[i] = 1;
    v.music.song_scroll_index = 1;
    v.music.current_song = i - BUTTON_MUTE;
    start_song(v.music, v.xm, i - BUTTON_MUTE);
}

// The group buttons from `first` on. A press that changes the page stops the
// scan there; it goes on after the page change (finish_buttons_after_page_change).
void press_group_buttons(Veldrane& v, int first) {
    for (int i = first; i <= BUTTON_HELP; ++i) {
        if (v.buttons.button_selected[i] != 0 || !button_hit(v.buttons, v.input, i)) continue;
        press_group_button(v, i);
        if (v.page_change.asked) {
            v.page_change.next_button = i + 1;
            return;
        }
    }
}

// MUTE and the MUSIC buttons, then the menu's button lit again.
void handle_sound_buttons(Veldrane& v) {
    int* selected = v.buttons.button_selected;
    // MUTE off is tested afresh after MUTE on, so one press never does both.
    if (fresh_press(v) && selected[BUTTON_MUTE] == 0 && button_hit(v.buttons, v.input, BUTTON_MUTE)) {
        v.input.click_latch = 1;
        xm_stop(v.xm);
        selected[BUTTON_MUTE] = 1;
    }
    if (fresh_press(v) && selected[BUTTON_MUTE] == 1 && button_hit(v.buttons, v.input, BUTTON_MUTE)) {
        v.input.click_latch = 1;
        xm_play(v.xm);  // the loaded tune again from its beginning
        selected[BUTTON_MUTE] = 0;
    }
    if (fresh_press(v)) {
        for (int i = BUTTON_MUSIC_1; i <= BUTTON_COUNT; ++i) {
            if (selected[i] == 0 && button_hit(v.buttons, v.input, i)) press_music_button(v, i);
        }
    }
    // The menu's button is lit again every frame, also right after RULES or HELP.
    if (v.input.menu_set == 1) selected[BUTTON_CHARTS] = 1;
    if (v.input.menu_set == 2) selected[BUTTON_ARTICLES] = 1;
}

// The cell under the mouse: 0..9 in menu_cell_entry order, or -1. All bounds
// are strict, so a point on a cell's edge hits nothing.
int menu_cell_hit(const ReaderInput& in) {
    int column = -1;
    for (int c = 0; c < 2; ++c) {
        const int left = MENU_COLUMN_X[c] - MENU_CELL_INSET;
        if (left < in.mouse_x && in.mouse_x < left + MENU_CELL_WIDTH) column = c;
    }
    if (column < 0) return -1;
    for (int row = 0; row < MENU_ROWS; ++row) {
        const int top = menu_row_top(row);
        if (top < in.mouse_y && in.mouse_y < top + MENU_CELL_HEIGHT) return column * MENU_ROWS + row;
    }
    return -1;
}

}  // namespace

void clear_menu_selection(Veldrane& v) {
    std::fill(std::begin(v.content.menu.menu_selected), std::end(v.content.menu.menu_selected), 0);
}

void change_page(Veldrane& v, int slot) {
    v.page_change.slot = slot;
    v.page_change.asked = 1;
    v.page_change.next_button = 0;
}

void handle_buttons(Veldrane& v) {
    // Both keys are queried every frame, in this order.
    if (key_newly_pressed(v.polled, VK_F1)) v.input.active_skin = 1;
    if (key_newly_pressed(v.polled, VK_F2)) v.input.active_skin = 2;
    if (fresh_press(v)) press_group_buttons(v, BUTTON_QUIT);
    if (!v.page_change.asked) handle_sound_buttons(v);
}

void finish_buttons_after_page_change(Veldrane& v) {
    clear_menu_selection(v);  // RULES and HELP leave no menu entry lit
    press_group_buttons(v, v.page_change.next_button);
    if (!v.page_change.asked) handle_sound_buttons(v);
}

void handle_menu_click(Veldrane& v) {
    if (!fresh_press(v)) return;
    v.input.click_latch = 1;  // a press no button took is used up here, hit or not
    const int set = v.input.menu_set;
    if (set != 1 && set != 2) return;
    const int cell = menu_cell_hit(v.input);
    if (cell < 0) return;
    Menu& menu = v.content.menu;
    if (cell == MENU_CELLS - 1) {
        v.buttons.button_selected[BUTTON_CHARTS] = 0;
        v.buttons.button_selected[BUTTON_ARTICLES] = 0;
        v.input.menu_set = set + 1 > 2 ? 1 : set + 1;
        return;
    }
    const int entry = menu_cell_entry[set][cell];
    if (menu.menu_entry_enabled[entry] != 1 || menu.menu_selected[entry] != 0) return;
    clear_menu_selection(v);
    menu.menu_selected[entry] = 1;
    v.buttons.button_selected[BUTTON_RULES] = 0;
    v.buttons.button_selected[BUTTON_HELP] = 0;
    change_page(v, entry);
}

void poll_reader_input(Veldrane& v) {
    ReaderInput& in = v.input;
    if (display_mouse_left(v.polled) == 0 && in.click_latch == 1) in.click_latch = 0;
    in.mouse_x = std::clamp(display_mouse_x(v.polled), 1, MOUSE_X_MAX);  // the whole cursor stays on the screen
    in.mouse_y = std::clamp(display_mouse_y(v.polled), 1, MOUSE_Y_MAX);
    in.mouse_button = display_mouse_left(v.polled);

    // All four keys are queried every frame, in this order: End and Home
    // together end at the top. None of them changes scroll_offset.
    LoadedPage& p = v.page;
    const int last_top = p.line_count - VISIBLE_LINES;
    if (key_newly_pressed(v.polled, VK_PRIOR) && p.top_line > 0) p.top_line = std::max(p.top_line - VISIBLE_LINES, 0);
    if (key_newly_pressed(v.polled, VK_NEXT) && p.top_line < last_top)
        p.top_line = std::min(p.top_line + VISIBLE_LINES, last_top);
    if (key_newly_pressed(v.polled, VK_END)) p.top_line = std::max(last_top, 0);
    if (key_newly_pressed(v.polled, VK_HOME)) p.top_line = 0;
}
