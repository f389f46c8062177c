/*
 * Fakes the display, audio, clock and input that the program asks of its platform, with all but
 * the start-up thread kept in one global machine. A present checks and hashes the frame, copies
 * it, shows it to the inspector and moves the clock; moving the clock plays the streams, which
 * pull more sound from their sources. Scripted events then change the input state, which
 * frame_input hands to the next step. Once set_run_clock is called, presents and pauses leave the
 * clock alone, and end_run moves it and plays the sound.
 */
#include "support/scripted_platform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "base/platform.h"
#include "base/program.h"
#include "display/audio_ring.h"
#include "libretro/run_clock.h"
#include "support/trace_hash.h"

namespace {

// The kind decides what a and b hold: a key in a, a position in both, the button state in a, or
// wheel steps in a.
struct Event {
    enum Kind { KeyDown, KeyUp, MouseMove, MouseLeft, Wheel } kind;
    int a = 0;
    int b = 0;
};

// Samples are interleaved in held and played, so sizes there count frames times channels;
// heard_frames and produced_frames_total count whole frames.
struct Stream {
    scripted::StreamRecord record;
    trace::SoundHash produced;
    AudioFill fill = nullptr;
    void* source = nullptr;
    std::deque<int16_t> held;     // produced, not yet heard: the device buffer
    double played_seconds = 0.0;  // clock time the stream has played
    long long heard_frames = 0;
    double last_played_at = 0.0;
};

// The defaults here are the fresh state that reset assigns, so a new field needs an initializer
// that suits a new test.
struct Machine {
    double clock = 1000.0;
    double present_seconds = 1.0 / 60.0;
    int frame_limit = 100000;
    bool display_fails = false;
    bool audio_available = true;
    int device_frames = AUDIO_DEVICE_FRAMES + AUDIO_RING_FRAMES;  // as the SDL host holds them
    bool runs = false;                                            // the libretro core's loop (set_run_clock)
    RunClock run_clock;
    int64_t run_usec = 0;
    int output_delay = 0;
    bool terminated = false;
    bool work_on_thread = false;
    bool work_held = false;
    bool open = false;
    bool pointer_hidden = false;
    int presents = 0;
    int false_kept_rows = 0;
    uint64_t frames_hash = 0;
    // A kept row's entry is reused instead of being computed again, so the entries must last from
    // one present to the next.
    std::vector<uint64_t> row_hashes = std::vector<uint64_t>(600, 0);  // of the last present
    int slept = 0;
    int mouse_x = 0, mouse_y = 0, left = 0, wheel = 0;
    std::map<int, std::pair<bool, bool>> keys;  // key -> (down, pressed since the last step)
    std::multimap<int, Event> script;
    std::vector<uint32_t> last_frame;
    std::function<void(int, const uint32_t*)> inspector;
    std::vector<std::string> boxes;
    std::vector<Stream> streams;  // index = id - 1
};

Machine machine;

// The start-up work. Held, its thread waits before it starts until the
// program waits for it: the slowest a loaded machine can make it. The thread
// comes last, so it is the first to go at exit: work still held there ends
// the process instead of hanging it.
struct StartUpWork {
    std::mutex mutex;
    std::condition_variable release;
    bool held = false;
    // Atomic because a test may poll it through work_done while the work's thread sets it.
    std::atomic<bool> done{false};
    std::thread thread;
} work;

void run_work(void (*task)(void*), void* arg) {
    {
        std::unique_lock<std::mutex> lock(work.mutex);
        // The predicate is tested before waiting, so work released before its thread gets here
        // starts at once and misses no wake-up.
        work.release.wait(lock, [] { return !work.held; });
    }
    task(arg);
    work.done = true;
}

void apply(const Event& e) {
    switch (e.kind) {
    case Event::KeyDown: machine.keys[e.a] = {true, true}; break;
    // Leaves the pressed flag set: a key that goes down and up between two steps still reaches the
    // next step as pressed.
    case Event::KeyUp: machine.keys[e.a].first = false; break;
    case Event::MouseMove: machine.mouse_x = e.a, machine.mouse_y = e.b; break;
    case Event::MouseLeft: machine.left = e.a; break;
    // A running total: frame_input reports it without clearing it.
    case Event::Wheel: machine.wheel += e.a; break;
    }
}

void apply_frame_events(int frame) {
    // Events of the same frame come out in the order they were scheduled, as a multimap keeps
    // equal keys in insertion order.
    auto [first, last] = machine.script.equal_range(frame);
    for (auto it = first; it != last; ++it) apply(it->second);
    // With a limit of 100, present 101 gives 1 % 2 = 1 and presses Escape, 102 releases it, 103
    // presses it again.
    if (frame > machine.frame_limit)
        apply({(frame - machine.frame_limit) % 2 ? Event::KeyDown : Event::KeyUp, VK_ESCAPE});
}

// Pulls from the source until the device buffer holds `frames` beyond what is heard.
void top_up(Stream& s, long long frames) {
    const auto channels = static_cast<std::size_t>(s.record.channels);
    // For example, a stereo stream holding 960 samples has 480 frames; asked for 2048 it pulls
    // 1568 frames, which is 3136 samples.
    const long long missing = frames - static_cast<long long>(s.held.size() / channels);
    if (missing <= 0) return;
    std::vector<int16_t> samples(static_cast<std::size_t>(missing) * channels);
    s.fill(s.source, samples.data(), static_cast<int>(missing));
    s.held.insert(s.held.end(), samples.begin(), samples.end());
    s.record.produced_frames_total += missing;
    for (int16_t sample : samples) s.produced.add(sample);
    s.record.produced_hash = s.produced.value;
}

// Plays what the clock has reached on every unpaused stream, refilling the
// device buffer behind it.
void play_streams() {
    if (machine.runs) return;  // the runs play their own frames
    for (Stream& s : machine.streams) {
        const double elapsed = machine.clock - s.last_played_at;
        // Moved on even for a paused or closed stream, so that time spent paused is not counted as
        // played later.
        s.last_played_at = machine.clock;
        if (!s.record.open || s.record.paused) continue;
        s.played_seconds += elapsed;
        // Rounds the total, not each step, so fractions are not lost: at 22050 Hz and 1/60 s a
        // step, the total goes 367, 735 and the steps play 367, then 368 frames. The small addend
        // keeps a product just below a whole number from losing a frame.
        const auto heard = static_cast<long long>(std::floor(s.played_seconds * s.record.rate + 1e-6));
        const long long frames = heard - s.heard_frames;
        s.heard_frames = heard;
        // Must come before the loop, which takes samples from the front without checking for an
        // empty buffer; afterwards at least device_frames frames are still held.
        top_up(s, frames + machine.device_frames);
        const std::size_t cap = static_cast<std::size_t>(60 * s.record.rate * s.record.channels);
        for (long long i = 0; i < frames * s.record.channels; ++i) {
            // Past the cap the samples are still consumed, just not recorded, so timing and the
            // produced hash go on unchanged.
            if (s.record.played.size() < cap) s.record.played.push_back(s.held.front());
            s.held.pop_front();
        }
    }
}

void advance(double seconds) {
    if (machine.runs) return;  // the clock moves from run to run only
    machine.clock += seconds;
    play_streams();
}

void schedule(int frame, Event e) { machine.script.emplace(frame, e); }

// Ids start at 1, so the 0 that a failed audio_open returns finds no stream. The pointer holds
// only until the next audio_open, which may move the vector's elements.
Stream* stream_of(int id) {
    return id >= 1 && id <= static_cast<int>(machine.streams.size())
               ? &machine.streams[static_cast<std::size_t>(id - 1)]
               : nullptr;
}

}  // namespace

namespace scripted {

// Replaces script, streams, inspector and hashes together, and ends run mode. The start-up work
// lives outside the machine and is not touched.
void reset() { machine = Machine{}; }

void key_down(int frame, int key) { schedule(frame, {Event::KeyDown, key}); }
void key_up(int frame, int key) { schedule(frame, {Event::KeyUp, key}); }
void tap_key(int frame, int key) {
    key_down(frame, key);
    key_up(frame + 1, key);
}
void mouse_move(int frame, int x, int y) { schedule(frame, {Event::MouseMove, x, y}); }
void mouse_left(int frame, int down) { schedule(frame, {Event::MouseLeft, down}); }
void wheel(int frame, int steps) { schedule(frame, {Event::Wheel, steps}); }
void set_frame_limit(int frames) { machine.frame_limit = frames; }
void set_present_seconds(double seconds) { machine.present_seconds = seconds; }
void advance_clock(double seconds) { advance(seconds); }
void set_display_fails(bool fails) { machine.display_fails = fails; }
void set_audio_available(bool available) { machine.audio_available = available; }
void set_audio_device_frames(int frames) { machine.device_frames = frames; }
void set_output_delay_frames(int frames) { machine.output_delay = frames; }

void set_run_clock(const RunClock& rule, int64_t run_usec) {
    machine.runs = true;
    machine.run_clock = rule;
    machine.run_usec = run_usec;
    // The clock jumps to the rule's own time here, so platform_seconds agrees with the rule before
    // the first run ends.
    machine.clock = run_clock_seconds(rule);
}

bool running_in_runs() { return machine.runs; }
bool run_waiting() { return run_clock_waiting(machine.run_clock); }
void run_pause(int ms) { run_clock_pause(machine.run_clock, ms); }

// The frame count comes from the clock rule, not from elapsed time and the stream's rate as in
// play_streams. Filling before playing matters here too: with device_frames at 0, the buffer holds
// just what this run takes.
void end_run() {
    run_clock_advance(machine.run_clock, machine.run_usec);
    machine.clock = run_clock_seconds(machine.run_clock);
    const int frames = run_clock_take_frames(machine.run_clock);
    for (Stream& s : machine.streams) {
        if (!s.record.open || s.record.paused) continue;
        top_up(s, frames + machine.device_frames);
        const std::size_t cap = static_cast<std::size_t>(60 * s.record.rate * s.record.channels);
        for (long long i = 0; i < static_cast<long long>(frames) * s.record.channels; ++i) {
            if (s.record.played.size() < cap) s.record.played.push_back(s.held.front());
            s.held.pop_front();
        }
    }
}
void request_termination() { machine.terminated = true; }
void set_work_on_thread(bool on_thread) { machine.work_on_thread = on_thread; }
void hold_work(bool held) { machine.work_held = held; }
bool work_done() { return work.done; }
int presented_frames() { return machine.presents; }
const std::vector<uint32_t>& last_frame() { return machine.last_frame; }
int false_kept_rows() { return machine.false_kept_rows; }
uint64_t frames_hash() { return machine.frames_hash; }
void on_present(std::function<void(int, const uint32_t*)> inspector) { machine.inspector = std::move(inspector); }
const std::vector<std::string>& message_boxes() { return machine.boxes; }
bool display_is_open() { return machine.open; }
bool pointer_hidden() { return machine.pointer_hidden; }
int sleeps_ms() { return machine.slept; }

// The present has already raised the count when the events are looked up, so those scheduled for
// frame 1 follow the first present.
void present_frame(const uint32_t* pixels, const uint8_t* kept_rows) {
    display_present(pixels, kept_rows);
    apply_frame_events(machine.presents);
}

void pause_ms(int ms) {
    // Counted even in run mode, where advance leaves the clock as it is.
    machine.slept += ms;
    advance(ms / 1000.0);
}

StreamRecord stream(int id) {
    // An unknown id yields a default record, which reads as closed and paused with nothing
    // produced.
    const Stream* s = stream_of(id);
    return s ? s->record : StreamRecord{};
}

int streams_opened() { return static_cast<int>(machine.streams.size()); }

// Reading consumes the key presses: a second call with no event in between reports the same keys
// down but none pressed. Call it once for each input the program is to take.
FrameInput frame_input() {
    FrameInput in;
    in.mouse_x = machine.mouse_x;
    in.mouse_y = machine.mouse_y;
    in.mouse_left = machine.left;
    in.wheel = machine.wheel;
    for (auto& [key, state] : machine.keys) {
        // The key indexes fixed arrays in FrameInput, so a scripted key outside their range is
        // skipped.
        if (key < 0 || key >= KEY_COUNT) continue;
        in.key_down[key] = state.first;
        in.key_pressed[key] = state.second;
        state.second = false;
    }
    return in;
}

}  // namespace scripted

double platform_seconds() { return machine.clock; }

bool platform_termination_requested() { return machine.terminated; }
void platform_hide_pointer() { machine.pointer_hidden = true; }

void platform_begin_work(void (*task)(void*), void* arg) {
    // Earlier work must be joined first: assigning to a std::thread that is still joinable
    // terminates the process. It also means no other thread reads held or done while they are set
    // below.
    platform_finish_work();
    work.done = false;
    // Holding applies only with a thread. Work run directly would wait here on the very caller
    // that has to release it.
    work.held = machine.work_on_thread && machine.work_held;
    if (machine.work_on_thread) work.thread = std::thread(run_work, task, arg);
    else run_work(task, arg);
}

void platform_finish_work() {
    // Nothing to wait for when the work ran directly or was joined before, so repeated calls do no
    // harm.
    if (!work.thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(work.mutex);
        // Cleared under the mutex before the notify, so the waiting thread cannot test the old
        // value and then sleep through the wake-up.
        work.held = false;
    }
    work.release.notify_one();
    work.thread.join();
}
void platform_message_box(const char* caption, const char* text) {
    machine.boxes.push_back(std::string(caption) + ": " + text);
}

void display_set_close_exits(int) {}
void display_configure(int, const char*, int, int) {}

int display_open(const char*, int, int) {
    if (machine.display_fails) return 0;
    machine.open = true;
    // Reached only when opening succeeds; a display set to fail leaves the events of frame 0
    // unapplied.
    apply_frame_events(0);
    return 1;
}

// Every row said to be kept is checked against the previous present.
static void check_kept_rows(const uint32_t* pixels, const uint8_t* kept_rows) {
    if (!kept_rows) return;
    const std::size_t row_bytes = 800 * sizeof(uint32_t);
    for (std::size_t y = 0; y < 600; ++y) {
        if (!kept_rows[y]) continue;
        // Before the first present there is nothing to compare with, so each row claimed as kept
        // then counts as false.
        if (machine.last_frame.empty() || std::memcmp(&machine.last_frame[y * 800], pixels + y * 800, row_bytes) != 0)
            ++machine.false_kept_rows;
    }
}

// Only the rows not kept are hashed again: the others were checked above.
static void hash_frame(const uint32_t* pixels, const uint8_t* kept_rows) {
    // A frame without a kept_rows array hashes differently from one whose array marks no row.
    uint64_t h = trace::mix(machine.frames_hash, kept_rows ? 1 : 0);
    for (std::size_t y = 0; y < 600; ++y) {
        const bool kept = kept_rows && kept_rows[y];
        if (!kept) machine.row_hashes[y] = trace::hash_words(pixels + y * 800, 800);
        // The added 1 separates a kept row from one redrawn with the same pixels, so a change in
        // what is redrawn shows in the hash.
        h = trace::mix(h, machine.row_hashes[y] + (kept ? 1 : 0));
    }
    machine.frames_hash = h;
}

int display_present(const uint32_t* pixels, const uint8_t* kept_rows) {
    // Has to run before last_frame is overwritten below, or each row would be compared with
    // itself.
    check_kept_rows(pixels, kept_rows);
    hash_frame(pixels, kept_rows);
    const int frame = ++machine.presents;
    // memcpy, not assign: under AddressSanitizer a vector copy goes through its
    // byte-by-byte memmove, which would slow every present of the soak.
    machine.last_frame.resize(800 * 600);
    std::memcpy(machine.last_frame.data(), pixels, 800 * 600 * sizeof(uint32_t));
    // The inspector sees the new count and last_frame, but the clock before this present's wait
    // and the input before its events.
    if (machine.inspector) machine.inspector(frame, pixels);
    advance(machine.present_seconds);  // a present waits for the display
    return 1;
}

void display_close() { machine.open = false; }

// A stream starts paused, and nothing is pulled from its source until audio_pause(id, 0). Closed
// streams stay in the vector, so an id is not reused before a reset.
int audio_open(int rate, int channels, AudioFill fill, void* source) {
    if (!machine.audio_available) return 0;
    Stream s;
    s.record.rate = rate;
    s.record.channels = channels;
    s.record.open = true;
    s.fill = fill;
    s.source = source;
    s.last_played_at = machine.clock;
    machine.streams.push_back(std::move(s));
    return static_cast<int>(machine.streams.size());
}

void audio_pause(int id, int paused) {
    // Settles the time up to now under the old state; without it, a resumed stream would play the
    // time it spent paused.
    play_streams();
    Stream* s = stream_of(id);
    if (s == nullptr || !s->record.open) return;
    s->record.paused = paused != 0;
    if (!s->record.paused) top_up(*s, machine.device_frames);  // a device fills its buffer as it starts
}

int audio_pending_frames(int id) {
    const Stream* s = stream_of(id);
    if (s == nullptr || !s->record.open) return 0;
    const long long held = static_cast<long long>(s->held.size()) / s->record.channels + machine.output_delay;
    // With 10240 frames held, a delay of 512 and 10240 produced, the answer is 10240; once 11040
    // are produced and 10240 still held, it is 10752.
    return static_cast<int>(std::min(held, s->record.produced_frames_total));
}

void audio_close(int id) {
    // Sound due up to now is heard before the rest of the buffer is dropped; the record stays
    // readable through stream.
    play_streams();
    if (Stream* s = stream_of(id)) {
        s->record.open = false;
        s->held.clear();
    }
}
