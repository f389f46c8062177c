#pragma once
// The user's keys and mouse in the reader: buttons, centre menu, skin keys,
// Page Up/Down, Home and End, all clicks through one click latch.
struct Veldrane;

struct ReaderInput {
    int mouse_x = 0;       // Framebuffer pixels, sampled once per frame, clamped to 1..789
    int mouse_y = 0;       // clamped to 1..589
    int mouse_button = 0;  // left button as sampled: 1 pressed
    int click_latch = 0;   // 1 from the frame a press was taken until the button is seen released
    int active_skin = 1;   // 1 Grunge, any other value Carbon
    int menu_set = 2;      // 1 charts menu, 2 articles menu
};

void clear_menu_selection(Veldrane& v);
// Reader frame step 4, before drawing: buttons, then menu cells.
void handle_buttons(Veldrane& v);
void handle_menu_click(Veldrane& v);
// After the present: samples the mouse and handles Page Up, Page Down, End, Home.
void poll_reader_input(Veldrane& v);
// A page change: wipe out, load, wipe in.
void change_page(Veldrane& v, int slot);
