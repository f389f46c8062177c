#pragma once
// The scripted host for tests: it steps the program as the real hosts do
// (step, present, the frame's events, pause), with a clock that advances by
// what it is told, by each present and by the pauses; keys, mouse and wheel
// scripted per presented frame,
// every presented frame shown to an optional inspector, and an audio output
// that pulls sound from its sources as the clock advances, keeping a device
// buffer of produced, not yet heard frames like a sound card.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/program.h"

struct RunClock;
struct StepResult;
struct Transition;
struct Veldrane;
enum class Phase : int;

namespace scripted {

// Back to a fresh machine: clock at 1000 s, nothing held, display working,
// audio available, no script.
void reset();

// Events happen between two steps, like window messages a host handles: an
// event for frame n takes effect right after the n-th present (counting from
// 1); frame 0 means during display_open.
void key_down(int frame, int key);
void key_up(int frame, int key);
void tap_key(int frame, int key);  // down at frame, up at frame + 1
void mouse_move(int frame, int x, int y);
void mouse_left(int frame, int down);
void wheel(int frame, int steps);  // +1 away from the user, -1 towards

// After this many presents Escape is tapped every other frame, so a run
// whose script forgot to leave still ends.
void set_frame_limit(int frames);
// Seconds the clock advances in each present (default 1/60).
void set_present_seconds(double seconds);
void advance_clock(double seconds);
void set_display_fails(bool fails);
void set_audio_available(bool available);
// Frames each playing stream keeps produced ahead of what is heard (default
// 2048 + 8192: the SDL host's device buffer and its render-ahead ring).
void set_audio_device_frames(int frames);
void request_termination();
// The libretro core's loop instead of the SDL host's: from now on a step is
// one run of `rule` (src/libretro/run_clock.h), `run_usec` of frame time each
// on the frame-time rule. The clock moves only from run to run, a pause
// lasts whole runs (a run without a frame), and each run plays what the
// rule's running total of frames gives it. With set_audio_device_frames(0)
// and set_output_delay_frames, the sound is held as the core's frontend holds it.
void set_run_clock(const RunClock& rule, int64_t run_usec);
// Frames a stream reports unheard beyond what it holds (an output's own
// delay), at most what it produced.
void set_output_delay_frames(int frames);
// Start-up work runs at once unless this asks for a thread of its own, as
// the SDL host gives it.
void set_work_on_thread(bool on_thread);
// Work on a thread held back: it starts only once the program waits for it.
void hold_work(bool held);
// Whether the start-up work last begun has returned.
bool work_done();

// The host's loop: steps the program until its run ends; the exit code.
int run(Veldrane& v);
int run();  // on a fresh state
// One turn of that loop: the step, the present of its frame, that frame's
// events, the pause it asked for.
StepResult step(Veldrane& v);
// Steps until a frame of the phase has been presented, then runs what that
// frame does after its present, with the input that followed the present:
// one whole intro or reader frame (a reader frame with its page change, if
// it asks for one).
StepResult frame_of(Veldrane& v, Phase phase);
// A wipe or flashes on their own, as the run steps them: 1 ms after each frame.
void run_transition(Veldrane& v, Transition& t);
// For tests that drive parts of a frame themselves: a present of these
// pixels and the events that follow it, as a turn of the loop gives them.
void present_frame(const uint32_t* pixels, const uint8_t* kept_rows = nullptr);
// A pause of the host's loop: the clock and the sound go on.
void pause_ms(int ms);
// The run loop's parts (set_run_clock): whether the run waits out a pause,
// a pause from now, and the end of the run (the clock on, its sound played).
bool running_in_runs();
bool run_waiting();
void run_pause(int ms);
void end_run();
// What the host hands to the next step: the mouse, button, wheel and keys
// as the events so far left them, and the key presses since the last step.
FrameInput frame_input();
// For tests that drive parts of a frame themselves: that input taken into
// the program's state, as a step takes it at its top.
void hand_input(Veldrane& v);

int presented_frames();
const std::vector<uint32_t>& last_frame();  // 800 x 600, empty before the first present
int false_kept_rows();                      // rows said to be kept that differ from the previous present
// A hash of every present so far: each frame's pixels and which rows it said
// were kept, in order. A kept row is checked (false_kept_rows) and so hashed
// as it was shown before.
uint64_t frames_hash();
// Called at every present with its number (from 1) and the pixels.
void on_present(std::function<void(int frame, const uint32_t* pixels)> inspector);
const std::vector<std::string>& message_boxes();  // "caption: text"
bool display_is_open();
bool pointer_hidden();
int sleeps_ms();  // total milliseconds paused

// Audio: what the sources produced and what has been heard so far.
struct StreamRecord {
    int rate = 0;
    int channels = 0;
    bool open = false;
    bool paused = true;
    long long produced_frames_total = 0;
    uint64_t produced_hash = 0;   // of every sample produced, in order
    std::vector<int16_t> played;  // samples heard, capped at 60 s
};
// A copy of stream id's record (ids count from 1 in opening order).
StreamRecord stream(int id);
int streams_opened();

}  // namespace scripted
