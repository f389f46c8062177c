#include "app/reader_frame.h"

#include <algorithm>
#include <cassert>

#include "app/reader_rows.h"
#include "app/veldrane.h"
#include "render/primitives.h"

bool same_key(const PartKey& a, const PartKey& b) { return std::equal(a.word, a.word + PART_KEY_WORDS, b.word); }

namespace {

// Fills a key word by word.
struct KeyWriter {
    PartKey& key;
    int n = 0;
    void put(int value) {
        assert(n < PART_KEY_WORDS);
        key.word[n++] = value;
    }
    void put(const int* values, int count) {
        for (int i = 0; i < count; ++i) put(values[i]);
    }
};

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

bool bars_shown(const Veldrane& v) { return v.buttons.button_selected[BUTTON_MUTE] != 1; }
bool has_scroll_bar(const Veldrane& v) { return v.page.line_count > 32; }

void no_key(const Veldrane&, PartKey&) {}

void redraw_text_area(const RowPlan& plan) { plan.redraw(TEXT_AREA_TOP, lowest_text_panel_bottom()); }

void move_mouse(Veldrane& v, int x, int y) {
    v.input.mouse_x = x;
    v.input.mouse_y = y;
}

// The skin: every row, when it changes.
void skin_key(const Veldrane& v, PartKey& key) { KeyWriter{key}.put(v.input.active_skin); }
void skin_rows(const Veldrane&, const PartKey&, const PartKey&, const RowPlan& plan) {
    plan.redraw(0, SCREEN_HEIGHT - 1);
}
void skin_draw(Veldrane& v) { blit_skin(v.fb, v.skins, v.input.active_skin); }
void skin_change(Veldrane& v, uint32_t) { v.input.active_skin = v.input.active_skin % SKIN_COUNT + 1; }

// The buttons: the glow before the frame's fall and rise decides the glow
// drawn. Words 1..10 the glows, 11..20 the selections.
void buttons_key(const Veldrane& v, PartKey& key) {
    KeyWriter w{key};
    w.put(v.buttons.button_glow + 1, BUTTON_COUNT);
    w.put(v.buttons.button_selected + 1, BUTTON_COUNT);
}
void buttons_rows(const Veldrane& v, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    for (int i = 1; i <= BUTTON_COUNT; ++i) {
        const int glow = i - 1, selected = BUTTON_COUNT + i - 1;
        if (now.word[glow] == last.word[glow] && now.word[selected] == last.word[selected]) continue;
        const ButtonRect& r = button_rect(v.buttons, v.input.active_skin, i);
        plan.redraw(r.y, r.y + r.h);
    }
}
void buttons_draw(Veldrane& v) { draw_buttons(v.fb, v.buttons, v.input); }
void buttons_update(Veldrane& v) { update_buttons(v.buttons, v.input, v.screen); }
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

// The menu: its panel when what it shows changes, its two rainbow rules
// every frame.
void menu_key(const Veldrane& v, PartKey& key) {
    KeyWriter w{key};
    w.put(v.input.menu_set);
    w.put(hovered_menu_bar(v.input));
    w.put(v.content.menu.menu_selected + 1, MENU_ENTRIES);
    w.put(v.content.menu.menu_entry_enabled + 1, MENU_ENTRIES);
}
void menu_rows(const Veldrane&, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    for (const int y : MENU_RULE_ROWS) plan.redraw(y - 1, y + 1);
    if (!same_key(now, last)) plan.redraw(MENU_CLIP_TOP, MENU_CLIP_BOTTOM);
}
void menu_draw(Veldrane& v) { draw_menu(v.fb, v.font, v.content.menu, v.input, v.screen, v.timing.anim_clock); }
void menu_update(Veldrane& v) { update_menu(v.screen, v.input); }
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

// The page's view: the line bands and the page text are drawn from it.
void page_key(const Veldrane& v, PartKey& key) {
    KeyWriter w{key};
    w.put(static_cast<int>(v.page.revision));
    w.put(v.page.top_line);
    w.put(v.page.scroll_offset);
    w.put(v.page.line_count);
}

// The line bands: the text area when the view changes, the rainbow bands
// every frame.
void bands_rows(const Veldrane& v, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    if (!same_key(now, last)) redraw_text_area(plan);
    const LoadedPage& p = v.page;
    for (int row = 0; row < VISIBLE_LINES && p.top_line + row < PAGE_ROWS; ++row) {
        const int yc = line_band_centre(p, row);
        const char code = p.row_line_code[static_cast<std::size_t>(p.top_line + row)];
        if (yc >= 0 && band_code(code) == RAINBOW_BAND) plan.redraw(yc - 1, yc + 1);
    }
}
void bands_draw(Veldrane& v) { draw_line_bands(v.fb, v.page, v.screen, v.timing.anim_clock, v.page.top_line); }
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

// The page text: the text area when the view changes.
void text_rows(const Veldrane&, const PartKey&, const PartKey&, const RowPlan& plan) { redraw_text_area(plan); }
void text_draw(Veldrane& v) { draw_page_text(v.fb, v.font, v.page, v.input.active_skin, v.page.top_line); }
void text_change(Veldrane& v, uint32_t roll) {
    // One cell of a page of the same length at the same place, as a load can give.
    Roll r{roll};
    LoadedPage& page = v.page;
    page.glyph_cell[static_cast<std::size_t>(cell_index(page.top_line + 3, r.in(1, 79)))] =
        static_cast<uint8_t>(r.in('A', 'Z'));
    ++page.revision;
}

// The note bars: pushed by the notes heard and sinking every frame while the
// music plays; their rows also the frame after they were hidden.
void bars_key(const Veldrane& v, PartKey& key) { KeyWriter{key}.put(bars_shown(v) ? 1 : 0); }
void bars_rows(const Veldrane&, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    if (now.word[0] == 1 || last.word[0] == 1) plan.redraw(BAR_CEILING, BAR_BASE + deepest_bar_shift());
}
void bars_prepare(Veldrane& v) {
    if (!bars_shown(v)) return;
    bump_bars(v.music, v.xm);
    sink_bars(v.music);
}
void bars_draw(Veldrane& v) {
    if (bars_shown(v)) draw_bars(v.fb, v.music, v.input.active_skin);
}
void bars_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    if (r.in(0, 1) == 0) {
        v.buttons.button_selected[BUTTON_MUTE] ^= 1;
        return;
    }
    for (double& top : v.music.bar_top) top = r.in(BAR_CEILING - 5, BAR_BASE + 1);
}

// The song scroller moves every frame.
void scroller_rows(const Veldrane& v, const PartKey&, const PartKey&, const RowPlan& plan) {
    const int top = skin_look(v.input.active_skin).song_scroller_top;
    plan.redraw(top, top + GLYPH_HEIGHT - 1);
}
void scroller_draw(Veldrane& v) {
    draw_song_scroller(v.fb, v.font, v.music, song_scroll_text(v.music, v.content.texts), v.input.active_skin);
}
void scroller_update(Veldrane& v) { advance_song_scroller(v.music, song_scroll_text(v.music, v.content.texts)); }
void scroller_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    v.music.current_song = r.in(1, 4);
    v.music.song_scroll_index = r.in(1, 3);
}

// The scroll bar: the thumb's rows, where it was and where it is, when it
// moves or glows. After the page text is drawn its drag may move top_line;
// a page that fits rests 5 pixels down from the next frame on.
void scroll_bar_key(const Veldrane& v, PartKey& key) {
    KeyWriter w{key};
    w.put(scroll_thumb_top(v.page));
    w.put(v.screen.scroll_glow);
}
void scroll_bar_rows(const Veldrane&, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    for (const int top : {last.word[0], now.word[0]})
        if (top >= 0) plan.redraw(top, top + THUMB_HEIGHT - 1);
}
void scroll_bar_draw(Veldrane& v) {
    if (has_scroll_bar(v)) draw_scroll_bar(v.fb, v.page, v.screen, v.input.active_skin);
}
void scroll_bar_update(Veldrane& v) {
    if (has_scroll_bar(v)) update_scroll_bar(v.screen, v.page, v.input);
    else v.page.scroll_offset = 5;
}
void scroll_bar_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    if (r.in(0, 1) == 0) move_mouse(v, r.in(776, 795), r.in(190, 570));
    else v.input.mouse_button ^= 1;
}

// The cursor: its shape is decided while the frame is drawn, so its rows are
// redrawn every frame, and the rows it left.
void cursor_key(const Veldrane& v, PartKey& key) { KeyWriter{key}.put(v.input.mouse_y); }
void cursor_rows(const Veldrane&, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    plan.redraw(now.word[0], now.word[0] + CURSOR_SIZE - 1);
    if (last.word[0] != now.word[0]) plan.redraw(last.word[0], last.word[0] + CURSOR_SIZE - 1);
}
void cursor_draw(Veldrane& v) { draw_cursor(v.fb, v.screen, v.cursors, v.input.mouse_x, v.input.mouse_y); }
void cursor_change(Veldrane& v, uint32_t roll) {
    Roll r{roll};
    move_mouse(v, r.in(1, 799), r.in(1, 599));
}

void run_part(Veldrane& v, const ReaderPart& part) {
    if (part.prepare) part.prepare(v);
    part.draw(v);
    if (part.update) part.update(v);
}

}  // namespace

// name, moves, in_wipes, key, rows, prepare, draw, update, change_key
const ReaderPart reader_parts[] = {
    {"skin", false, true, skin_key, skin_rows, nullptr, skin_draw, nullptr, skin_change},
    {"buttons", false, true, buttons_key, buttons_rows, nullptr, buttons_draw, buttons_update, buttons_change},
    {"menu", true, true, menu_key, menu_rows, nullptr, menu_draw, menu_update, menu_change},
    {"line bands", true, true, page_key, bands_rows, nullptr, bands_draw, nullptr, bands_change},
    {"page text", false, true, page_key, text_rows, nullptr, text_draw, nullptr, text_change},
    {"note bars", true, true, bars_key, bars_rows, bars_prepare, bars_draw, nullptr, bars_change},
    {"song scroller", true, true, no_key, scroller_rows, nullptr, scroller_draw, scroller_update, scroller_change},
    {"scroll bar", false, false, scroll_bar_key, scroll_bar_rows, nullptr, scroll_bar_draw, scroll_bar_update,
     scroll_bar_change},
    {"cursor", true, false, cursor_key, cursor_rows, nullptr, cursor_draw, nullptr, cursor_change},
};

void redraw_screen(Veldrane& v) {
    for (const ReaderPart& part : reader_parts)
        if (part.in_wipes) run_part(v, part);
}

// Only the rows whose picture changed are drawn (see reader_rows.h).
void draw_reader_frame(Veldrane& v) {
    plan_reader_rows(v);
    std::copy_n(v.reader_rows.kept, SCREEN_HEIGHT, v.fb.row_kept);
    for (const ReaderPart& part : reader_parts) run_part(v, part);
    std::fill_n(v.fb.row_kept, SCREEN_HEIGHT, uint8_t{0});  // every other picture is drawn whole
}
