#pragma once
// The whole program's state, one instance for the run, allocated once at
// start-up. Each subsystem keeps its own part; frame-level steps take the
// whole, leaf operations only the parts they touch.
#include <cstdint>

#include "app/reader_frame.h"
#include "app/reader_input.h"
#include "app/reader_rows.h"
#include "app/transitions.h"
#include "base/clock.h"
#include "base/input.h"
#include "base/program.h"
#include "content/issue_content.h"
#include "content/page_loader.h"
#include "intro/intro.h"
#include "intro/sid_tunes.h"
#include "music/music.h"
#include "music/xm_player.h"
#include "render/font.h"
#include "render/framebuffer.h"
#include "render/reader_screen.h"
#include "render/skin.h"

// Frame-time bookkeeping: every loop frame turns its measured length into
// animation units, so movement keeps its speed at any frame rate.
struct Timing {
    double intro_frame_start = 0.0;  // seconds_clock at the top of the intro frame
    double intro_step = 0.0;         // last intro frame's length, 1/250 s units
    double intro_phase = 0.0;        // intro animation time, +50 per second
    double frame_start = 0.0;        // seconds_clock at the top of the reader (or wipe) frame
    double anim_clock = 0.0;         // reader animation time, +250 per second
    double wheel_now = 0.0;          // wheel counter read this reader frame
    double wheel_prev = 0.0;         // ... and in the previous one
};

// The run's phases, in the order they come. A page change (wipe_out, then
// load_page, then wipe_in) runs inside the reader.
enum class Phase : int {
    start_up,         // tables and images built, the display opened
    release_wait,     // black frames while Escape or the left button is held
    opening_flashes,  // a black frame, 150 ms, three flashes, the first tune
    intro,
    closing_flashes,  // six flashes, 10 ms, XM tune 1, the skins converted
    reader,
    wipe_out,
    wipe_in,
    shut_down,
    ended,
};

// Where the run is between two steps.
struct RunState {
    Phase phase = Phase::start_up;
    int part = 0;                      // the step inside a phase that has several
    int frame_to_end = 0;              // a frame was presented and its after-present work is still to run
    Phase shown_by = Phase::start_up;  // the phase that left that frame
    int reader_resume = 0;             // the reader frame's part to go on with after a page change
    Transition transition;             // the flashes or the wipe running
    int exit_code = 0;
};

struct Veldrane {
    Framebuffer fb;
    Random random;
    Timing timing;
    RunState run;
    PolledInput polled;         // the input the host handed to the step, and the key words
    uint32_t current_tune = 1;  // 1..12, the SID tune playing in the intro
    int quit_requested = 0;     // set by QUIT; ends the reader loop
    long frames_shown = 0;      // frames left to present so far, by every phase

    IssueContent content;
    LoadedPage page;
    PageChange page_change;
    Buttons buttons;
    CursorImages cursors;

    Skins skins;
    Font font;
    ReaderScreen screen;
    ReaderInput input;
    ReaderRows reader_rows;

    Intro intro;
    SidTunes sid;
    SidPlayer sid_player;

    Music music;
    XmPlayer xm;
};

// The steps of the run that tests drive on their own: start-up builds every
// table and image (no display), the others are one phase's frame.
void start_up(Veldrane& v);
void scroll_lines_by_keys(Veldrane& v);
void scroll_lines_by_wheel(Veldrane& v);
void shut_down(Veldrane& v);
// What the frame presented last still does after its present (see program.h):
// veldrane_step runs it first; a test may run it before it inspects the state.
void end_shown_frame(Veldrane& v);
