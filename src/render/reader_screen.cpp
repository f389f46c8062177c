#include "render/reader_screen.h"

#include "app/veldrane.h"

// Stand-ins until the reader screen lands.
void draw_buttons(Veldrane& v) { v.screen.cursor_shape = 1; }
void draw_menu(Veldrane&) {}
void draw_line_bands(Veldrane&, int) {}
void draw_page_text(Veldrane&, int) {}
void draw_scroll_bar(Veldrane&) {}
void update_scroll_bar(Veldrane&) {}
void draw_cursor(Veldrane&, int, int) {}
void redraw_screen(Veldrane& v) { blit_skin(v.fb, v.skins, v.input.active_skin); }
