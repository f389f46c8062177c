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

struct Veldrane {
    Framebuffer fb;
    Random random;
    Timing timing;
    uint32_t current_tune = 1;  // 1..12, the SID tune playing in the intro
    int quit_requested = 0;     // set by QUIT; ends the reader loop
    long frames_shown = 0;      // presents so far, by every loop

    IssueContent content;
    LoadedPage page;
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

// The program: start-up, intro, reader, shutdown. Returns the exit code:
// 0 at the normal end, -1 when the display cannot be opened.
int run_veldrane();
// The same run on a fresh state the caller owns, for tests that watch it.
int run_veldrane(Veldrane& v);

// Shows v.fb: every loop's frames go through here. kept_rows: null, or the
// rows that are as in the last frame shown.
void present(Veldrane& v, const uint8_t* kept_rows = nullptr);

// The steps of the run, for tests that drive part of it.
void start_up(Veldrane& v);
void escape_release_wait(Veldrane& v);
void start_intro(Veldrane& v);
void run_intro(Veldrane& v);
void intro_frame(Veldrane& v);
void change_to_reader(Veldrane& v);
void run_reader(Veldrane& v);
void reader_frame(Veldrane& v);
void scroll_lines_by_keys(Veldrane& v);
void scroll_lines_by_wheel(Veldrane& v);
void shut_down(Veldrane& v);
