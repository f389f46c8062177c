#pragma once
// The user's keys and mouse in the reader: buttons, centre menu, skin keys,
// Page Up/Down, Home and End, all clicks through one click latch.
struct Veldrane;

constexpr int RULES_SLOT = 12;
constexpr int HELP_SLOT = 10;

void clear_menu_selection(Veldrane& v);
// Reader frame step 4, before drawing: buttons and skin keys, then menu cells.
// The first of them to see a fresh press takes it and sets the click latch.
void handle_buttons(Veldrane& v);
void handle_menu_click(Veldrane& v);
// After the present: releases the latch, samples the mouse for the next frame
// and handles Page Up, Page Down, End and Home.
void poll_reader_input(Veldrane& v);
// Asks for a page change (wipe out, load the slot, wipe in), which the run
// steps frame by frame before the rest of the asking frame goes on.
void change_page(Veldrane& v, int slot);
// The rest of handle_buttons after a page change RULES or HELP asked for.
void finish_buttons_after_page_change(Veldrane& v);

// A page change asked for by a button or a menu cell.
struct PageChange {
    int slot = 0;
    int asked = 0;        // set until the run starts the change
    int next_button = 0;  // a group button asked for it: the scan goes on from here; 0: the menu did
};
