#pragma once
// What the page's loop (web_main.cpp) asks of the browser host beside the seam.

// The page's queued events: mouse, button, wheel and keys recorded for the
// next step. Nothing before the canvas is open.
void web_handle_events();

// The intro's tune for a sideways swipe (a phone has no F keys): the function
// gives the tune that plays, 1..12, or 0 when the intro is not running; the
// swipe then presses the F key of the next or previous tune, 12 wrapping to 1.
// Without one, a sideways swipe does nothing.
void web_set_intro_tune(int (*current_tune)());
