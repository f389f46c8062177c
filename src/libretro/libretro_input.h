#pragma once
// How the core turns the frontend's devices into the program's input, once
// per run: the keyboard (polled and through its callback, so a tap within
// one frame is still a press), the mouse (relative), the pointer (absolute:
// a touch screen) and a joypad that drives the whole issue on its own.
#include <cstdint>

#include "base/program.h"
#include "display/host_input.h"

// The frontend's polled state: input_state(port, device, index, id).
using InputState = int16_t (*)(unsigned port, unsigned device, unsigned index, unsigned id);

// The keys the program reads, in one table: Escape, Page Up, Page Down,
// End, Home, Up, Down, F1 to F12.
constexpr int CORE_KEY_COUNT = 19;
// The virtual key of each entry, and the frontend's key code.
int core_key_virtual(int index);
unsigned core_key_retro(int index);

struct CoreInput {
    double cursor_x = 0.0, cursor_y = 0.0;  // picture coordinates, kept inside 0..799 x 0..599
    int left = 0;                           // 1 while a left button (mouse, touch, pad A) is down
    int wheel = 0;                          // +1 per step away from the user
    Switch keyboard[CORE_KEY_COUNT];
    Switch pad_keys[CORE_KEY_COUNT];  // the keys the joypad's buttons stand for
    bool keyboard_polled[CORE_KEY_COUNT] = {};
    bool pad_down[16] = {};            // the joypad's buttons at the previous run
    int pad_key_of[16] = {};           // the key (index + 1) a held button stands for, 0 for none
    int pointer_x = 0, pointer_y = 0;  // the pointer's last reading
};

// What the program shows, for the buttons whose meaning follows it.
struct ShownState {
    int intro_tune = 0;         // the SID tune while the intro runs, else 0
    int next_skin_key = VK_F2;  // the F-key of the skin after the one shown
};

// The keyboard callback's event, applied before the next run's poll.
void core_key_event(CoreInput& in, unsigned retro_key, bool down);
// After each run's steps, before the next run's key events: releases held
// back from the last batch.
void core_input_settle(CoreInput& in);
// Reads every device for one run of `seconds` (the joypad moves the cursor
// by time).
void core_input_poll(CoreInput& in, InputState state, double seconds, const ShownState& shown);
// The input for the next step: the cursor, the left button, the wheel, and
// the keys over the keyboard and the joypad. Its presses are handed over once.
FrameInput core_frame_input(CoreInput& in);
