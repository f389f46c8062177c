#include "app/reader_frame.h"

#include <algorithm>

#include "app/veldrane.h"
#include "render/primitives.h"

void redraw_screen(Veldrane& v) {
    const int skin = v.input.active_skin;
    const double clock = v.timing.anim_clock;
    blit_skin(v.fb, v.skins, skin);
    draw_buttons(v.fb, v.buttons, v.input, v.screen);
    draw_menu(v.fb, v.font, v.content.menu, v.input, v.screen, clock);
    draw_line_bands(v.fb, v.page, v.screen, clock, v.page.top_line);
    draw_page_text(v.fb, v.font, v.page, skin, v.page.top_line);
    if (v.buttons.button_selected[BUTTON_MUTE] != 1) spectrum_frame(v.fb, v.music, v.xm, skin);
    draw_song_scroller(v.fb, v.font, v.music, song_scroll_text(v.music, v.content.texts), skin);
}

// Only the rows whose picture changed are drawn (see reader_rows.h).
void draw_reader_frame(Veldrane& v) {
    plan_reader_rows(v);
    std::copy_n(v.reader_rows.kept, SCREEN_HEIGHT, v.fb.row_kept);
    redraw_screen(v);
    if (v.page.line_count > 32) {
        draw_scroll_bar(v.fb, v.page, v.screen, v.input.active_skin);
        update_scroll_bar(v.screen, v.page, v.input);
    } else {
        v.page.scroll_offset = 5;  // a page that fits rests 5 pixels down from the next frame on
    }
    draw_cursor(v.fb, v.screen, v.cursors, v.input.mouse_x, v.input.mouse_y);
    std::fill_n(v.fb.row_kept, SCREEN_HEIGHT, uint8_t{0});  // every other picture is drawn whole
}
