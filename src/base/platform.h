#pragma once
// The platform seam: everything the program asks of the machine while it
// runs, apart from the input, which each host hands to every step as a value
// (program.h). Five hosts implement it: src/display (SDL2, the real
// program), src/web (the page), src/libretro (a libretro core: the
// frontend's runs and devices), src/null (no window, no sound, no input: the
// screenshots, the benchmarks and the template of a new host) and
// tests/support (scripted: a clock that advances by script, keys and mouse
// per frame). The SDL, web, libretro and null hosts see this floor,
// src/base, and their own folders (the web and libretro hosts also
// src/display's input rules), never a floor above; the scripted host sees
// all of src/, as the tests do. Each host also owns the loop that steps the
// program (program.h): it records input between steps, presents the frames
// the steps leave and waits the pauses they ask for. All
// calls come from the program's one thread unless a comment says otherwise.
#include <cstdint>

// Seconds from a monotonic counter. Read by the frame-time bookkeeping at the
// top of every frame and after its pause, and by the flashes for their ends.
double platform_seconds();

// True once SIGINT or SIGTERM arrived: the run then leaves through the
// normal shutdown at its next frame.
bool platform_termination_requested();

// Hides the system's mouse pointer; the reader draws its own. Called once by
// the start-up, after display_open.
void platform_hide_pointer();

// Start-up work that need not hold up the window (the SID emulation's first
// set-up, begun by the start-up and finished before the first tune): the
// host runs work(arg) on a thread of its own, or at once where it has none.
// platform_finish_work returns once the work is done, also when called
// again; the program calls it before it uses or frees arg. One piece of work
// at a time. After a termination request a host may end the process
// there with status 0 instead of waiting for unfinished work.
void platform_begin_work(void (*work)(void* arg), void* arg);
void platform_finish_work();

// Shows an error to the user (a modal box). Called by the SID replay when its
// audio output fails.
void platform_message_box(const char* caption, const char* text);

// --- Display: the full-screen 800 x 600 picture -----------------------------
// Called once by the start-up before opening, with 0: close requests and
// Escape key messages to the window do nothing.
void display_set_close_exits(int flag);
// Called once by the start-up before opening. With ask_user 0 and windowed 0 the host asks
// nothing and opens full screen; question and borderless then play no part.
void display_configure(int ask_user, const char* question, int windowed, int borderless);
// Opens the picture full screen, called once by the start-up. 1 on success,
// 0 on failure (the run then ends with -1). What the host sees as it opens (a
// key or the button already held) goes into the next step's input.
int display_open(const char* title, int width, int height);
// Shows one frame (width x height words 0x00RRGGBB), paced to the display.
// Called by the host's loop once for each step that leaves a frame. 1 when
// the call completed.
// kept_rows: null, or one byte per row, 1 where the row is as it was in the
// previous call's pixels; the host need not look at those rows again.
int display_present(const uint32_t* pixels, const uint8_t* kept_rows);
// Called once by the shutdown, at the very end, after the music has stopped.
void display_close();

// --- Audio output: streams of interleaved signed 16-bit frames, pulled -----
// A sound source: writes `frames` interleaved signed 16-bit frames into `samples`.
// The host calls it whenever its output needs sound (the SDL host: on its audio
// thread; the browser host: from its audio pump on the program's thread; the
// scripted host: as its clock runs). Opened, paused, resumed and closed by the
// SID replay and the XM player. Never two calls at once for one stream.
using AudioFill = void (*)(void* source, int16_t* samples, int frames);
// Opens a stream, paused; returns its id (> 0), or 0 without a device.
int audio_open(int rate, int channels, AudioFill fill, void* source);
// Pauses (1) or plays (0) the stream.
void audio_pause(int stream, int paused);
// Frames the source has produced that are not heard yet (the device buffer and
// whatever the host holds): the heard position is produced minus this.
int audio_pending_frames(int stream);
// Stops and closes the stream; once it returns, fill is not running and is
// never called again for this stream.
void audio_close(int stream);
