#pragma once
// How the hosts turn their input events into the input each step is handed
// (program.h's FrameInput), free of any host so the tests can check it.
#include <cstdint>

#include "base/program.h"

// A key or the left button. Hosts apply their input events in batches, one
// batch before each step, so a switch that goes down and up within one
// batch would never be seen down: its release waits for the next batch.
struct Switch {
    bool down = false;
    bool pressed = false;          // went down since the input was last handed to a step
    bool went_down = false;        // went down in the current batch
    bool release_pending = false;  // let go in the same batch
};

void switch_down(Switch& s);
void switch_up(Switch& s);
// At the start of each batch: releases held back from the last one.
void settle(Switch& s);

// The wheel. Touchpads and smooth wheels send fractions of a notch, which
// add up to steps; an event of one or more whole notches is one step.
struct WheelNotches {
    double turned = 0.0;  // movement not yet counted, in notches, + away from the user
};
// The step one wheel event of `notches` (+ away from the user) makes: +1, -1
// or 0. Sideways or no movement (0) makes none.
int wheel_step(WheelNotches& wheel, double notches);

// What a host records from its events between two steps.
struct HostInput {
    int mouse_x = 0;  // picture coordinates
    int mouse_y = 0;
    Switch left_button;
    int wheel = 0;  // the counter the steps see: +1 per step away from the user, never reset
    WheelNotches wheel_notches;
    Switch keys[KEY_COUNT];  // by virtual-key code
};
// At the start of each batch: every switch settled.
void settle_all(HostInput& h);
// The input for the next step. Its presses are handed over once: the
// program keeps each until a frame asks for that key.
FrameInput take_frame_input(HostInput& h);
