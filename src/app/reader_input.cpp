#include "app/reader_input.h"

#include "app/platform.h"
#include "app/veldrane.h"

// Stand-ins until the reader input lands.
void clear_menu_selection(Veldrane&) {}
void handle_buttons(Veldrane&) {}
void handle_menu_click(Veldrane&) {}
void poll_reader_input(Veldrane& v) {
    v.input.mouse_x = display_mouse_x();
    v.input.mouse_y = display_mouse_y();
    v.input.mouse_button = display_mouse_left();
}
void change_page(Veldrane&, int) {}
