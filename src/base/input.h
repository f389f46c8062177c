#pragma once
// The input as the frames read it: the mouse, button and wheel the host
// handed to the step, and a key-state word per key that the steps keep.
#include <cstdint>

#include "base/program.h"

struct PolledInput {
    int mouse_x = 0;
    int mouse_y = 0;
    int mouse_left = 0;
    int wheel = 0;
    // Bit 15 while the key is down, bit 0 once it went down since the
    // previous query of that key.
    uint16_t key_words[KEY_COUNT] = {};
};

// Called by veldrane_step at its top (and by tests that drive parts of a
// frame): the step's mouse, button and wheel, each key's held state, and its
// presses added to those no query has taken yet.
void take_input(PolledInput& polled, const FrameInput& input);

// Each query clears the key's bit 0, so every key is queried once per frame,
// where the frame reads it, whether or not the surrounding test needs it.
// The key is down now and went down since its previous query: one action per press.
bool key_newly_pressed(PolledInput& polled, int key);
// The key is down now or went down since its previous query: held-key actions.
bool key_active(PolledInput& polled, int key);

// The mouse and wheel as the host recorded them before the step: read where
// the frames sample them (the reader after its present, so they hold through
// a page change's wipes; the release wait and the intro at their tests).
int display_mouse_x(const PolledInput& polled);  // picture coordinates
int display_mouse_y(const PolledInput& polled);
int display_mouse_left(const PolledInput& polled);  // 1 while the left button is down
int display_wheel(const PolledInput& polled);       // +1 per step away from the user, -1 per step towards
