#include "app/reader_parts.h"

#include <algorithm>
#include <cassert>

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

bool bars_shown(const Veldrane& v) { return v.buttons.button_selected[BUTTON_MUTE] != 1; }
bool has_scroll_bar(const Veldrane& v) { return v.page.line_count > 32; }

void no_key(const Veldrane&, PartKey&) {}

void redraw_text_area(const RowPlan& plan) { plan.redraw(TEXT_AREA_TOP, lowest_text_panel_bottom()); }

// The skin: every row, when it changes.
void skin_key(const Veldrane& v, PartKey& key) { KeyWriter{key}.put(v.input.active_skin); }
void skin_rows(const Veldrane&, const PartKey&, const PartKey&, const RowPlan& plan) {
    plan.redraw(0, SCREEN_HEIGHT - 1);
}
void skin_draw(Veldrane& v) { blit_skin(v.fb, v.skins, v.input.active_skin); }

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

// The page text: the text area when the view changes.
void text_rows(const Veldrane&, const PartKey&, const PartKey&, const RowPlan& plan) { redraw_text_area(plan); }
void text_draw(Veldrane& v) { draw_page_text(v.fb, v.font, v.page, v.input.active_skin, v.page.top_line); }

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

// The song scroller moves every frame.
void scroller_rows(const Veldrane& v, const PartKey&, const PartKey&, const RowPlan& plan) {
    const int top = skin_look(v.input.active_skin).song_scroller_top;
    plan.redraw(top, top + GLYPH_HEIGHT - 1);
}
void scroller_draw(Veldrane& v) {
    draw_song_scroller(v.fb, v.font, v.music, song_scroll_text(v.music, v.content.texts), v.input.active_skin);
}
void scroller_update(Veldrane& v) { advance_song_scroller(v.music, song_scroll_text(v.music, v.content.texts)); }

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

// The cursor: its shape is decided while the frame is drawn, so its rows are
// redrawn every frame, and the rows it left.
void cursor_key(const Veldrane& v, PartKey& key) { KeyWriter{key}.put(v.input.mouse_y); }
void cursor_rows(const Veldrane&, const PartKey& now, const PartKey& last, const RowPlan& plan) {
    plan.redraw(now.word[0], now.word[0] + CURSOR_SIZE - 1);
    if (last.word[0] != now.word[0]) plan.redraw(last.word[0], last.word[0] + CURSOR_SIZE - 1);
}
void cursor_draw(Veldrane& v) { draw_cursor(v.fb, v.screen, v.cursors, v.input.mouse_x, v.input.mouse_y); }

}  // namespace

// moves, in_wipes, key, rows, prepare, draw, update
const ReaderPart reader_parts[] = {
    {false, true, skin_key, skin_rows, nullptr, skin_draw, nullptr},                               // the skin
    {false, true, buttons_key, buttons_rows, nullptr, buttons_draw, buttons_update},               // the buttons
    {true, true, menu_key, menu_rows, nullptr, menu_draw, menu_update},                            // the menu
    {true, true, page_key, bands_rows, nullptr, bands_draw, nullptr},                              // the line bands
    {false, true, page_key, text_rows, nullptr, text_draw, nullptr},                               // the page text
    {true, true, bars_key, bars_rows, bars_prepare, bars_draw, nullptr},                           // the note bars
    {true, true, no_key, scroller_rows, nullptr, scroller_draw, scroller_update},                  // the song scroller
    {false, false, scroll_bar_key, scroll_bar_rows, nullptr, scroll_bar_draw, scroll_bar_update},  // the scroll bar
    {true, false, cursor_key, cursor_rows, nullptr, cursor_draw, nullptr},                         // the cursor
};
