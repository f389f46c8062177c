/*
 * Draws the reader's buttons, centre menu, line bands, page text, scroll thumb and cursor into the
 * Framebuffer, and works out the hover feedback for them. The drawing functions leave glows and
 * cursor shape alone and change nothing in ReaderScreen but its cached rainbow colours; the update
 * functions move that feedback on by one frame. Of these, update_buttons has to come first,
 * because it sets the cursor shape back to 1, while update_menu and update_scroll_bar only
 * override it. The cursor is drawn from the shape that results.
 */
#include "render/reader_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "render/primitives.h"
#include "render/skin.h"

namespace {

// A glow after one frame's fall.
int fallen_glow(int glow) { return glow > 0 ? std::max(glow - 3, 0) : glow; }

void blend(Framebuffer& fb, const ButtonRect& r, int alpha, const Blend& colour) {
    blend_rect(fb, r.x, r.y, r.w, r.h, alpha, colour.red, colour.green, colour.blue);
}

// The fall is worked out here without being stored; update_buttons later stores the same fall and
// then adds the rise. A stored glow of 10 is therefore drawn at 7 and, if still hovered, becomes
// 17.
void draw_button(Framebuffer& fb, const Buttons& b, const SkinLook& look, int i) {
    const ButtonRect& r = b.button_rect[look.button_layout][i];
    // A selected button keeps its highlight and shows no glow.
    if (b.button_selected[i] == 1) blend(fb, r, look.button_selected.alpha, look.button_selected);
    else blend(fb, r, fallen_glow(b.button_glow[i]), look.button_glow);
}

void draw_menu_text(Framebuffer& fb, const Font& font, std::string_view text, int x, int y, int colour) {
    draw_text(fb, font, text, x, y, MENU_CLIP_LEFT, MENU_CLIP_RIGHT, MENU_CLIP_TOP, MENU_CLIP_BOTTOM, 1, colour);
}

// One column of the menu: its labels, then a hover bar on every row, then the
// selection bars, each blended over what came before. `cells` holds the
// column's five entries (menu_cell_entry); the right column's fifth is the
// menu switch, which shows a fixed text.
void draw_menu_column(Framebuffer& fb, const Font& font, const Menu& menu, const ReaderInput& in, const int* cells,
                      int x, bool with_switch) {
    for (int r = 0; r < MENU_ROWS; ++r) {
        const int y = menu_row_top(r);
        // The switch is tested first, so its text appears without asking menu_entry_enabled about
        // entry 21.
        if (with_switch && r == 4) {
            draw_menu_text(fb, font, in.menu_set == 1 ? "> Articles Menu" : "> Charts Menu", x, y, 1);
        } else if (menu.menu_entry_enabled[cells[r]] == 1) {
            draw_menu_text(fb, font, menu.menu_label[cells[r]], x, y, 2);
        }
    }
    for (int r = 0; r < MENU_ROWS; ++r) {
        // One row below the text, the same offset menu_bar_hovered tests. blend_rect's height is
        // inclusive, so row 0's bar covers rows 61..71 and row 1's starts at 73: bars never
        // overlap and no pixel is blended twice in this pass.
        const int c = menu_row_top(r) + 1;
        if (menu_bar_hovered(in, x, r)) blend_rect(fb, x, c, MENU_BAR_WIDTH, MENU_BAR_HEIGHT, 125, 100, 100, 132);
        else blend_rect(fb, x, c, MENU_BAR_WIDTH, MENU_BAR_HEIGHT, 60, 100, 100, 100);
    }
    // These start at the row's top (60..70 for row 0) and so overlap the hover bars; blending is
    // not commutative, so swapping the two passes would change the colours.
    for (int r = 0; r < MENU_ROWS; ++r) {
        if (menu.menu_selected[cells[r]] == 1)
            blend_rect(fb, x, menu_row_top(r), MENU_BAR_WIDTH, MENU_BAR_HEIGHT, 90, 200, 100, 100);
    }
}

// A code-8 band of `columns` pixels centred on row y from column x, from the
// frame's rainbow colours.
void draw_rainbow(Framebuffer& fb, ReaderScreen& s, double anim_clock, int y, int x, int columns) {
    if (s.rainbow_clock != anim_clock) {  // a new frame (or the first: NaN)
        s.rainbow_clock = anim_clock;
        s.rainbow_ready = 0;
    }
    // Only the missing columns are computed. The menu rules need 508, so a 751-column band after
    // them in the same frame adds 508..750 and later bands add nothing. `columns` must not exceed
    // RAINBOW_COLUMNS, the size of both arrays.
    if (s.rainbow_ready < columns) {
        rainbow_colours(s.rainbow_clock, s.rainbow_ready, columns, s.rainbow_centre, s.rainbow_edge);
        s.rainbow_ready = columns;
    }
    const std::size_t bytes = static_cast<std::size_t>(columns) * sizeof(uint32_t);
    if (row_drawn(fb, y - 1)) std::memcpy(&pixel_at(fb, x, y - 1), s.rainbow_edge, bytes);
    if (row_drawn(fb, y)) std::memcpy(&pixel_at(fb, x, y), s.rainbow_centre, bytes);
    if (row_drawn(fb, y + 1)) std::memcpy(&pixel_at(fb, x, y + 1), s.rainbow_edge, bytes);
}

}  // namespace

// Both bounds are strict: for the left column's row 0 the mouse must be in x 149..392 and y
// 62..70. While the click latch is held no bar counts as hovered, which also keeps update_menu
// from showing the hover cursor.
bool menu_bar_hovered(const ReaderInput& in, int x, int r) {
    const int c = menu_row_top(r) + 1;
    return in.click_latch == 0 && x < in.mouse_x && in.mouse_x < x + MENU_BAR_WIDTH && c < in.mouse_y &&
           in.mouse_y < c + MENU_BAR_HEIGHT;
}

int band_code(char line_code) { return line_code >= '0' && line_code <= '9' ? line_code - '0' : 0; }

// The centre lies 6 rows below the line's top. With scroll_offset 0, view row 0 gives 181 and is
// left out, row 1 gives 193, the first accepted centre, and row 32 gives 565.
int line_band_centre(const LoadedPage& p, int row) {
    const int yc = TEXT_TOP + p.scroll_offset + TEXT_LINE_PITCH * row + TEXT_LINE_PITCH / 2;
    return yc < TEXT_BAND_TOP || yc > TEXT_BAND_BOTTOM - 1 ? -1 : yc;
}

int hovered_menu_bar(const ReaderInput& in) {
    if (in.menu_set != 1 && in.menu_set != 2) return 0;
    for (int r = 0; r < MENU_ROWS; ++r) {
        if (menu_bar_hovered(in, MENU_COLUMN_X[0], r)) return 1 + r;
        if (menu_bar_hovered(in, MENU_COLUMN_X[1], r)) return 1 + MENU_ROWS + r;
    }
    return 0;
}

// The early return also keeps the divisor above zero. With 133 lines there are 100 scroll
// positions, so top_line 100 puts the thumb at 195 + 361 = 556.
int scroll_thumb_top(const LoadedPage& p) {
    if (p.line_count <= VISIBLE_LINES) return -1;
    return THUMB_TOP + static_cast<int>(std::nearbyint(THUMB_TRAVEL / (p.line_count - VISIBLE_LINES) * p.top_line));
}

const ButtonRect& button_rect(const Buttons& buttons, int active_skin, int i) {
    return buttons.button_rect[skin_look(active_skin).button_layout][i];
}

bool button_hit(const Buttons& buttons, const ReaderInput& in, int i) {
    const ButtonRect& r = button_rect(buttons, in.active_skin, i);
    return r.x < in.mouse_x && in.mouse_x < r.x + r.w && r.y < in.mouse_y && in.mouse_y < r.y + r.h;
}

void draw_buttons(Framebuffer& fb, const Buttons& buttons, const ReaderInput& input) {
    const SkinLook& look = skin_look(input.active_skin);
    for (int i = 1; i <= BUTTON_COUNT; ++i) draw_button(fb, buttons, look, i);
}

// A hovered button gains 7 a frame net, since the fall comes before the rise; at 125 it drops to
// 122 and is capped at 125 again. Selected buttons still fall, so an old glow fades out under the
// highlight instead of reappearing on deselection.
void update_buttons(Buttons& b, const ReaderInput& in, ReaderScreen& screen) {
    screen.cursor_shape = 1;
    for (int i = 1; i <= BUTTON_COUNT; ++i) {
        b.button_glow[i] = fallen_glow(b.button_glow[i]);
        // A selected button neither glows nor shows the hover cursor.
        if (b.button_selected[i] == 1 || !button_hit(b, in, i)) continue;
        screen.cursor_shape = 2;
        if (in.click_latch == 0) b.button_glow[i] = std::min(b.button_glow[i] + 10, 125);
    }
}

void draw_menu(Framebuffer& fb, const Font& font, const Menu& menu, const ReaderInput& input, ReaderScreen& screen,
               double anim_clock) {
    const std::string& title = menu.menu_title;
    // Kept as a double so that odd lengths round instead of truncating: 11 characters give 49.5,
    // rounded to 50 in the default mode, and the title starts at x 354.
    const double half_width = GLYPH_WIDTH * static_cast<double>(title.size()) / 2.0;
    const int title_x = MENU_TITLE_CENTRE - static_cast<int>(std::nearbyint(half_width));
    draw_menu_text(fb, font, title, title_x, MENU_TITLE_Y, 25);
    const int set = input.menu_set;
    // Any other set has no cells to show; the title and the two rules are still drawn.
    if (set == 1 || set == 2) {
        draw_menu_column(fb, font, menu, input, &menu_cell_entry[set][0], MENU_COLUMN_X[0], false);
        draw_menu_column(fb, font, menu, input, &menu_cell_entry[set][MENU_ROWS], MENU_COLUMN_X[1], true);
    }
    // The two rainbow rules across the menu panel, x 144..651.
    for (const int y : MENU_RULE_ROWS) draw_rainbow(fb, screen, anim_clock, y, MENU_RULE_LEFT, MENU_RULE_COLUMNS);
}

void update_menu(ReaderScreen& screen, const ReaderInput& input) {
    if (hovered_menu_bar(input) != 0) screen.cursor_shape = 2;  // disabled entries too: every row has a bar
}

void draw_line_bands(Framebuffer& fb, const LoadedPage& p, ReaderScreen& screen, double anim_clock, int top) {
    // The limit is PAGE_ROWS, not line_count as in draw_page_text, so a code stored past the last
    // text line still gets its band.
    for (int row = 0; row < VISIBLE_LINES && top + row < PAGE_ROWS; ++row) {
        const int yc = line_band_centre(p, row);
        if (yc < 0) continue;
        const int code = band_code(p.row_line_code[static_cast<std::size_t>(top + row)]);
        if (code == RAINBOW_BAND) draw_rainbow(fb, screen, anim_clock, yc, LINE_BAND_X, LINE_BAND_WIDTH + 1);
        else draw_line_band(fb, anim_clock, yc, LINE_BAND_X, LINE_BAND_WIDTH, code);
    }
}

void draw_page_text(Framebuffer& fb, const Font& font, const LoadedPage& p, int active_skin, int top) {
    // Passed to the ink-only glyphs alone: 569 for Grunge, 570 for Carbon.
    const int bottom = skin_look(active_skin).text_panel_bottom;
    for (int row = 0; row < VISIBLE_LINES && top + row < p.line_count; ++row) {
        const int y = TEXT_TOP + p.scroll_offset + TEXT_LINE_PITCH * row;
        if (rows_kept(fb, y, y + GLYPH_HEIGHT - 1)) continue;
        const std::size_t at = static_cast<std::size_t>(cell_index(top + row, 0));
        const uint8_t* glyphs = &p.glyph_cell[at];
        const uint8_t* styles = &p.style_cell[at];
        const uint8_t* colours = &p.colour_cell[at];
        // Plain lines inside the view paint whole cells; band lines and the
        // partly hidden rows 0, 31 and 32 paint ink only.
        const bool opaque = row >= 1 && row <= 30 && p.row_line_code[static_cast<std::size_t>(top + row)] == '0';
        for (int c = 0; c < PAGE_COLUMNS; ++c) {
            const int x = TEXT_LEFT + GLYPH_WIDTH * c;
            if (opaque) draw_glyph_opaque(fb, font, glyphs[c], x, y, styles[c], colours[c]);
            else
                draw_glyph(fb, font, glyphs[c], x, y, TEXT_CLIP_LEFT, TEXT_CLIP_RIGHT, TEXT_BAND_TOP, bottom, styles[c],
                           colours[c]);
        }
    }
}

void draw_scroll_bar(Framebuffer& fb, const LoadedPage& p, const ReaderScreen& screen, int active_skin) {
    const int ty = scroll_thumb_top(p);
    if (ty < 0) return;
    const SkinLook& look = skin_look(active_skin);
    // The height is one less than THUMB_HEIGHT because blend_rect includes the last row. The glow
    // is blended over the thumb's fixed colour, and at glow 0 the second blend changes nothing.
    const ButtonRect thumb{look.thumb_x, ty, look.thumb_w, THUMB_HEIGHT - 1};
    blend(fb, thumb, look.thumb.alpha, look.thumb);
    blend(fb, thumb, screen.scroll_glow, look.thumb_glow);
}

// Releasing the button ends a drag before `hot` is worked out, so the zone goes cold at once if
// the pointer is off the track. The new top_line is written to the page itself.
void update_scroll_bar(ReaderScreen& s, LoadedPage& p, const ReaderInput& in) {
    const int dx = skin_look(in.active_skin).scroll_zone_shift;
    const double lines_per_pixel = (p.line_count - 32) / SCROLL_DRAG_PIXELS;
    if (in.mouse_button == 0) s.scroll_drag = 0;
    // A drag goes on wherever the mouse moves while the button stays down.
    const bool on_track = SCROLL_TRACK_LEFT + dx < in.mouse_x && in.mouse_x < SCROLL_TRACK_RIGHT + dx &&
                          SCROLL_TRACK_TOP < in.mouse_y && in.mouse_y < SCROLL_TRACK_BOTTOM;
    const bool hot = on_track || s.scroll_drag == 1;
    if (!hot) {
        // Steps of 5 from 0 land exactly on 0 and 125, so these simple tests keep the glow in
        // range.
        if (s.scroll_glow > 0) s.scroll_glow -= 5;
        return;
    }
    if (p.line_count > 32) s.cursor_shape = 2;
    if (in.mouse_button == 1 || s.scroll_drag == 1) s.cursor_shape = 1;  // the normal cursor while pressing
    if (in.mouse_button == 1) {
        s.scroll_drag = 1;
        const int line = static_cast<int>(std::nearbyint((in.mouse_y - SCROLL_TRACK_TOP) * lines_per_pixel));
        p.top_line = std::max(std::min(line, p.line_count - VISIBLE_LINES), 0);
    }
    if (s.scroll_glow < 125) s.scroll_glow += 5;
}

void draw_cursor(Framebuffer& fb, const ReaderScreen& screen, const CursorImages& cursors, int x, int y) {
    if (!(0 < y && y < CURSOR_Y_LIMIT && 0 < x && x < CURSOR_X_LIMIT)) return;
    const uint32_t(*image)[CURSOR_SIZE] = screen.cursor_shape == 1 ? cursors.normal : cursors.hover;
    // The clamped mouse keeps the arrow on the screen; the limits below only
    // matter for positions 790..791 and 590..591, which would write past it.
    const int rows = std::min(CURSOR_SIZE, SCREEN_HEIGHT - y);
    const int cols = std::min(CURSOR_SIZE, SCREEN_WIDTH - x);
    for (int row = 0; row < rows; ++row) {
        if (!row_drawn(fb, y + row)) continue;
        for (int col = 0; col < cols; ++col) {
            // Zero marks a transparent pixel, so a cursor image cannot paint pure black.
            if (image[row][col] != 0) pixel_at(fb, x + col, y + row) = image[row][col];
        }
    }
}
