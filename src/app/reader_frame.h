#pragma once
// The reader picture of one frame, drawn part by part from the table in
// reader_parts.h.
struct Veldrane;

// The frame without scroll bar and cursor, as the wipes show it: skin,
// buttons, menu, line bands, page text, note bars (unless muted) and the
// song scroller.
void redraw_screen(Veldrane& v);
// The whole reader picture of one frame, on the rows whose picture changed
// since the last frame: every part, then the scroll bar's handling (or the
// short page's resting offset) and the cursor.
void draw_reader_frame(Veldrane& v);
