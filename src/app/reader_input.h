#pragma once
// The user's keys and mouse in the reader: buttons, centre menu, skin keys,
// Page Up/Down, Home and End, all clicks through one click latch.
struct Veldrane;
struct ButtonRect;

struct ReaderInput {
    int mouse_x = 0;       // Framebuffer pixels, sampled once per frame, clamped to 1..789
    int mouse_y = 0;       // clamped to 1..589
    int mouse_button = 0;  // left button as sampled: 1 pressed
    int click_latch = 0;   // 1 from the frame a press was taken until the button is seen released
    int active_skin = 1;   // 1 Grunge, any other value Carbon
    int menu_set = 2;      // 1 charts menu, 2 articles menu
};

// The centre menu's ten cells for menu_set 1 and 2: left column rows 1..5,
// right column rows 1..4, then the menu switch (right column, row 5), whose
// selection flag is entry 21.
constexpr int MENU_SWITCH = 21;
constexpr int MENU_CELLS = 10;
constexpr int menu_cell_entry[3][MENU_CELLS] = {
    {},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, MENU_SWITCH},
    {11, 13, 14, 15, 16, 17, 18, 19, 20, MENU_SWITCH},
};
constexpr int RULES_SLOT = 12;
constexpr int HELP_SLOT = 10;

// Button i's rectangle in the active skin.
const ButtonRect& button_rect(const Veldrane& v, int i);
// The mouse strictly inside button i: a point on its edge is outside. Used by
// the clicks and by the hover glow alike.
bool button_hit(const Veldrane& v, int i);

void clear_menu_selection(Veldrane& v);
// Reader frame step 4, before drawing: buttons and skin keys, then menu cells.
// The first of them to see a fresh press takes it and sets the click latch.
void handle_buttons(Veldrane& v);
void handle_menu_click(Veldrane& v);
// After the present: releases the latch, samples the mouse for the next frame
// and handles Page Up, Page Down, End and Home.
void poll_reader_input(Veldrane& v);
// A page change: wipe out, load the slot, wipe in.
void change_page(Veldrane& v, int slot);
