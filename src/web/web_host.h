#pragma once
// What the page's loop (web_main.cpp) asks of the browser host beside the seam.

// The page's queued events: mouse, button, wheel and keys recorded for the
// next step. Nothing before the canvas is open.
void web_handle_events();
// Hands the page back to the browser for ms milliseconds, the sound kept fed.
void web_pause_ms(int ms);
