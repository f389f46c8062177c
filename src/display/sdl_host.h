#pragma once
// The SDL host's loop (sdl_loop.cpp) and what it asks of the host beside the seam.
#include "base/program.h"

struct Veldrane;

// Steps the program until its run ends: the window's events, the step, the
// present of its frame, the pause it asked for. Returns the exit code.
int run_on_sdl_host(Veldrane& v);

// The window's waiting messages handled, and the input they leave for the
// next step: mouse, button, wheel and keys. Nothing before the display is open.
FrameInput sdl_frame_input();
void sdl_pause_ms(int ms);
// Ends the process with this status without waiting for the start-up work
// or freeing anything.
[[noreturn]] void sdl_end_process_now(int status);
