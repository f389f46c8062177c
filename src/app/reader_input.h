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
// A page change: wipe out, load the slot, wipe in.
void change_page(Veldrane& v, int slot);
