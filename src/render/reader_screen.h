#pragma once
// The reader screen of one frame: skin, button highlights, centre menu, line
// bands, page text, scroll bar and the program's own cursor.
struct Veldrane;

// Hover feedback computed while drawing.
struct ReaderScreen {
    int cursor_shape = 1;  // 1 normal colours, 2 hover colours; recomputed every frame
    int scroll_glow = 0;   // 0..125, per-frame animation of the scroll bar
    int scroll_drag = 0;   // 1 while the thumb is dragged
};

void draw_buttons(Veldrane& v);
void draw_menu(Veldrane& v);
void draw_line_bands(Veldrane& v, int top);
void draw_page_text(Veldrane& v, int top);
void draw_scroll_bar(Veldrane& v);
void update_scroll_bar(Veldrane& v);
void draw_cursor(Veldrane& v, int x, int y);
// The frame without scroll bar and cursor, as the wipes show it.
void redraw_screen(Veldrane& v);
