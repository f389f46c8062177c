#pragma once
// Steps of the run (src/app/lifecycle.cpp) that the tests and the benchmarks
// drive one by one, outside the run's phases: the program itself reaches them
// only through veldrane_step.
struct Veldrane;

// The reader frame's scrolling by Up and Down (6 pixels per frame while held)
// and by the wheel (4 lines per step).
void scroll_lines_by_keys(Veldrane& v);
void scroll_lines_by_wheel(Veldrane& v);
// The music stopped and freed, then the display closed.
void shut_down(Veldrane& v);
// What the frame presented last still does after its present (see program.h):
// veldrane_step runs it first; a test may run it before it inspects the state.
void end_shown_frame(Veldrane& v);
