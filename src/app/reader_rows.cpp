#include "app/reader_rows.h"

#include <algorithm>

#include "app/veldrane.h"

namespace {

PictureInputs picture_inputs(const Veldrane& v) {
    PictureInputs in;
    in.skin = v.input.active_skin;
    std::copy_n(v.buttons.button_glow, BUTTON_COUNT + 1, in.button_glow);
    std::copy_n(v.buttons.button_selected, BUTTON_COUNT + 1, in.button_selected);
    in.menu_set = v.input.menu_set;
    in.menu_hover = hovered_menu_bar(v.input);
    std::copy_n(v.content.menu.menu_selected, MENU_ENTRIES + 1, in.menu_selected);
    std::copy_n(v.content.menu.menu_entry_enabled, MENU_ENTRIES + 1, in.menu_enabled);
    in.page_revision = v.page.revision;
    in.top_line = v.page.top_line;
    in.scroll_offset = v.page.scroll_offset;
    in.line_count = v.page.line_count;
    in.thumb_top = scroll_thumb_top(v.page);
    in.scroll_glow = v.screen.scroll_glow;
    in.cursor_y = v.input.mouse_y;
    in.bars_shown = v.buttons.button_selected[BUTTON_MUTE] != 1;
    return in;
}

struct Plan {
    uint8_t* kept;
    void redraw(int first, int last) const {
        first = std::max(first, 0);
        last = std::min(last, SCREEN_HEIGHT - 1);
        if (first <= last) std::fill(kept + first, kept + last + 1, uint8_t{0});
    }
};

void plan_moving_parts(const Plan& plan, const Veldrane& v, const PictureInputs& now, const PictureInputs& last) {
    for (const int y : MENU_RULE_ROWS) plan.redraw(y - 1, y + 1);
    const int scroller = song_scroller_top(now.skin);
    plan.redraw(scroller, scroller + GLYPH_HEIGHT - 1);
    if (now.bars_shown || last.bars_shown) plan.redraw(BAR_CEILING, BAR_BASE + BAR_CARBON_SHIFT);
    const LoadedPage& p = v.page;
    for (int row = 0; row < VISIBLE_LINES && p.top_line + row < PAGE_ROWS; ++row) {
        const int yc = line_band_centre(p, row);
        const char code = p.row_line_code[static_cast<std::size_t>(p.top_line + row)];
        if (yc >= 0 && band_code(code) == RAINBOW_BAND) plan.redraw(yc - 1, yc + 1);
    }
    // The cursor's shape is decided while the frame is drawn: its rows are
    // always redrawn, and the rows it left.
    plan.redraw(now.cursor_y, now.cursor_y + CURSOR_SIZE - 1);
    if (last.cursor_y != now.cursor_y) plan.redraw(last.cursor_y, last.cursor_y + CURSOR_SIZE - 1);
}

void plan_still_parts(const Plan& plan, const Veldrane& v, const PictureInputs& now, const PictureInputs& last) {
    for (int i = 1; i <= BUTTON_COUNT; ++i) {
        if (now.button_glow[i] == last.button_glow[i] && now.button_selected[i] == last.button_selected[i]) continue;
        const ButtonRect& r = button_rect(v.buttons, now.skin, i);
        plan.redraw(r.y, r.y + r.h);
    }
    if (now.menu_set != last.menu_set || now.menu_hover != last.menu_hover ||
        !std::equal(now.menu_selected, std::end(now.menu_selected), last.menu_selected) ||
        !std::equal(now.menu_enabled, std::end(now.menu_enabled), last.menu_enabled))
        plan.redraw(MENU_CLIP_TOP, MENU_CLIP_BOTTOM);
    if (now.page_revision != last.page_revision || now.top_line != last.top_line ||
        now.scroll_offset != last.scroll_offset || now.line_count != last.line_count)
        plan.redraw(TEXT_AREA_TOP, TEXT_AREA_BOTTOM);
    if (now.thumb_top != last.thumb_top || now.scroll_glow != last.scroll_glow) {
        if (last.thumb_top >= 0) plan.redraw(last.thumb_top, last.thumb_top + THUMB_HEIGHT - 1);
        if (now.thumb_top >= 0) plan.redraw(now.thumb_top, now.thumb_top + THUMB_HEIGHT - 1);
    }
}

}  // namespace

void plan_reader_rows(Veldrane& v) {
    ReaderRows& rows = v.reader_rows;
    const PictureInputs now = picture_inputs(v);
    const bool whole = v.frames_shown != rows.drawn_at + 1 || now.skin != rows.drawn.skin;
    std::fill_n(rows.kept, SCREEN_HEIGHT, static_cast<uint8_t>(whole ? 0 : 1));
    if (!whole) {
        const Plan plan{rows.kept};
        plan_moving_parts(plan, v, now, rows.drawn);
        plan_still_parts(plan, v, now, rows.drawn);
    }
    rows.drawn = now;
    rows.drawn_at = v.frames_shown;
}
