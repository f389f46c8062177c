#pragma once
// The program as its hosts drive it. The host owns the loop: it creates the
// program once, then for every frame pumps its window's events into a
// FrameInput, steps the program with it, presents the frame the step leaves
// and waits the pause it asks for, until a step says the run has ended:
//
//   Veldrane* v = veldrane_create();
//   for (;;) {
//       const FrameInput in = (mouse, button, wheel and keys as recorded);
//       const StepResult r = veldrane_step(*v, in);
//       if (r.frame) display_present(r.frame, r.kept_rows);
//       if (r.ended) return r.exit_code;
//       (wait r.pause_ms of the clock)
//   }
//
// A step runs what the program does between two presents: the end of the
// frame last shown (mouse sampling, clock readings), then the next frame up
// to its present. The step keeps what it needs of its input: the mouse,
// button and wheel until the next step, and a key's press until a frame asks
// for that key, however many steps later. The step that opens the display
// ends there with nothing to show, so that the next one is handed what the
// host saw as it opened (a key or the button already held).
#include <cstdint>

// Virtual-key codes, the classic PC key numbering the frames test.
enum VirtualKey : int {
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21,  // Page Up
    VK_NEXT = 0x22,   // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_UP = 0x26,
    VK_DOWN = 0x28,
    VK_F1 = 0x70,
    VK_F2,
    VK_F3,
    VK_F4,
    VK_F5,
    VK_F6,
    VK_F7,
    VK_F8,
    VK_F9,
    VK_F10,
    VK_F11,
    VK_F12 = 0x7B,
};

// Any virtual-key code indexes FrameInput's key arrays.
constexpr int KEY_COUNT = 256;

// The input a host hands to one step: what it recorded from its events since
// the step before. A plain value, filled afresh or kept and updated.
struct FrameInput {
    int mouse_x = 0;  // the pointer over the picture, in picture coordinates
    int mouse_y = 0;
    int mouse_left = 0;  // 1 while the left button is down
    int wheel = 0;       // a counter, never reset: +1 per step away from the user, -1 per step towards
    // By virtual-key code: down now, and went down since the previous step
    // (each press is handed to one step only).
    // A key that went down and up again since then counts as pressed and
    // down for this step (the host lets it go at the next one): the frames
    // see a new press only while a key is down.
    bool key_down[KEY_COUNT] = {};
    bool key_pressed[KEY_COUNT] = {};
};

struct Veldrane;

struct StepResult {
    const uint32_t* frame = nullptr;     // 800 x 600 pixels to present, or null: nothing to show this step
    const uint8_t* kept_rows = nullptr;  // null, or 1 per row that is as in the frame presented before
    int pause_ms = 0;                    // the wait after the present (or alone), before the next step
    bool ended = false;                  // the run is over: nothing more to step
    int exit_code = 0;                   // 0 at the normal end, -1 when the display could not be opened
};

// The whole state, allocated once; freed by veldrane_destroy only, which
// first waits for the start-up work (a run without a display ends before
// that work does; a host may instead end the process at once).
Veldrane* veldrane_create();
void veldrane_destroy(Veldrane* v);
// Called by the host's loop once per turn, with the input it recorded since
// the call before.
StepResult veldrane_step(Veldrane& v, const FrameInput& input);
// The SID tune playing while the intro runs (1..12), else 0: a host without
// F keys (a touch screen) offers the next and the previous one as F1..F12.
int veldrane_intro_tune(const Veldrane& v);
// The F-key that picks the skin after the one the reader shows (the skins'
// rows wrap around): a host with one button for the skins (a joypad) sends it.
int veldrane_next_skin_key(const Veldrane& v);
