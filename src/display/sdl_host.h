#pragma once
// The SDL host's loop (sdl_loop.cpp) and what it asks of the host beside the seam.
struct Veldrane;

// Steps the program until its run ends: the window's events, the step, the
// present of its frame, the pause it asked for. Returns the exit code.
int run_on_sdl_host(Veldrane& v);

// The window's waiting messages: mouse, button, wheel and keys recorded for
// the next step. Nothing before the display is open.
void sdl_handle_events();
void sdl_pause_ms(int ms);
// Ends the process with this status without waiting for the start-up work
// or freeing anything.
[[noreturn]] void sdl_end_process_now(int status);
