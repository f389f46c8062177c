#pragma once
// What the page's loop (web_main.cpp) asks of the browser host beside the seam.

#include "base/program.h"

// The page's queued events applied, and the input they leave for the next
// step: mouse, button, wheel and keys. Nothing before the canvas is open.
FrameInput web_frame_input();

// The intro's tune for a sideways swipe (a phone has no F keys): the function
// gives the tune that plays, 1..12, or 0 when the intro is not running; the
// swipe then presses the F key of the next or previous tune, 12 wrapping to 1.
// Without one, a sideways swipe does nothing.
void web_set_intro_tune(int (*current_tune)());
