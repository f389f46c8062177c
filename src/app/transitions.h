#pragma once
// Short animations with frames of their own that read no input: the striped
// wipes around a page change and the random-colour flashes around the intro.
// The run steps them one frame at a time (lifecycle.cpp).
struct Veldrane;

enum class TransitionKind : int { wipe_out, wipe_in, flashes };

struct Transition {
    TransitionKind kind = TransitionKind::flashes;
    int off = 0;                      // a wipe's stripe reach
    const int* flash_rows = nullptr;  // the flashes' band heights, in turn
    int flash_count = 0;
    int flash_index = 0;     // the flash running
    int flash_started = 0;   // its end is set
    double flash_end = 0.0;  // seconds_clock at which it ends
};

void begin_wipe_out(Transition& t);  // 75 frames closing the text panel
void begin_wipe_in(Transition& t);   // 75 frames opening it again
// Half a second of bands per entry: 10 rows high (60 bands) or 2 (300 bands).
void begin_flashes(Transition& t, const int* band_rows, int count);
// Draws the transition's next frame into v.fb and returns true, or returns
// false once it has ended: a wipe after its last reach, a flash when its half
// second is over (tested before each frame only). A termination request ends
// each at the next frame.
bool transition_frame(Veldrane& v, Transition& t);
// What a frame of the transition does after its present: the wipes keep the
// animation clock running.
void end_transition_frame(Veldrane& v, const Transition& t);
