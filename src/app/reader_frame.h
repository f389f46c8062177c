#pragma once
// The reader picture of one frame, composed from the drawing steps of the
// screen and the music in their fixed order.
struct Veldrane;

// The frame without scroll bar and cursor, as the wipes show it: skin,
// buttons, menu, line bands, page text, note bars (unless muted) and the
// song scroller.
void redraw_screen(Veldrane& v);
// The whole reader picture of one frame: redraw_screen, then the scroll bar
// (or the short page's resting offset) and the cursor, on the rows whose
// picture changed since the last frame.
void draw_reader_frame(Veldrane& v);
