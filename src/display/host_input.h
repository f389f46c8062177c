#pragma once
// How the hosts turn their input events into what the program polls, free of
// any host so the tests can check it.
#include <cstdint>

// A key or the left button. Hosts apply their input events in batches, one
// batch inside each present, so a switch that goes down and up within one
// batch would never be seen down: its release waits for the next batch.
struct Switch {
    bool down = false;
    bool pressed = false;          // went down since the previous key query
    bool went_down = false;        // went down in the current batch
    bool release_pending = false;  // let go in the same batch
};

void switch_down(Switch& s);
void switch_up(Switch& s);
// At the start of each batch: releases held back from the last one.
void settle(Switch& s);
// The key-state word: bit 15 while down, bit 0 when it went down since the
// previous query. Each query clears bit 0.
uint16_t switch_query(Switch& s);

// The wheel. Touchpads and smooth wheels send fractions of a notch, which
// add up to steps; an event of one or more whole notches is one step.
struct WheelNotches {
    double turned = 0.0;  // movement not yet counted, in notches, + away from the user
};
// The step one wheel event of `notches` (+ away from the user) makes: +1, -1
// or 0. Sideways or no movement (0) makes none.
int wheel_step(WheelNotches& wheel, double notches);
