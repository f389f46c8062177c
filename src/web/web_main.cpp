// The page's loop: the browser calls it, the program never waits. Each
// animation frame the host records the page's events, steps the program
// once and presents the frame the step leaves; the pause the step asks for
// passes on the browser's clock before the next step. A hidden page gets no
// animation frames: a timer then steps it every 100 ms, so the run and its
// sound go on there. A step that leaves only a pause (no frame) is followed
// by the next step once that pause has passed, without waiting for a frame.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include "base/platform.h"
#include "base/program.h"
#include "web/web_audio.h"
#include "web/reader_text.h"
#include "web/web_host.h"

namespace {

constexpr double HIDDEN_STEP_MS = 100.0;  // the timer's pace while no animation frames come

struct PageLoop {
    Veldrane* program = nullptr;
    double next_step_at = 0.0;  // ms on the page's clock: not before, the pause asked
    long frame_request = 0;
    long timer = 0;
};

PageLoop page;

EM_JS(void, web_run_ended, (int status), { Module.onExit(status); });

// The tune a sideways swipe starts from: the one playing, while the intro runs.
int intro_tune() { return page.program ? veldrane_intro_tune(*page.program) : 0; }

void wait_for_frame();
void after_pause(void*);

// One step and its present. False once the run has ended.
bool step() {
    const StepResult r = veldrane_step(*page.program, web_frame_input());
    if (r.frame) display_present(r.frame, r.kept_rows);
    web_audio_pump();
    if (!r.ended) web_text_after_step(*page.program);
    if (r.ended) {
        veldrane_destroy(page.program);
        page.program = nullptr;
        web_run_ended(r.exit_code);
        return false;
    }
    page.next_step_at = emscripten_get_now() + r.pause_ms;
    if (r.frame) wait_for_frame();
    else page.timer = emscripten_set_timeout(after_pause, r.pause_ms, nullptr);
    return true;
}

// The frame shown is on screen: the next step, once the pause is over.
void on_time() {
    web_audio_pump();
    if (emscripten_get_now() + 0.5 < page.next_step_at) wait_for_frame();
    else step();
}

EM_BOOL on_animation_frame(double, void*) {
    emscripten_clear_timeout(page.timer);
    on_time();
    return EM_FALSE;
}

void on_hidden_timer(void*) {
    emscripten_cancel_animation_frame(page.frame_request);
    on_time();
}

void wait_for_frame() {
    page.frame_request = emscripten_request_animation_frame(on_animation_frame, nullptr);
    page.timer = emscripten_set_timeout(on_hidden_timer, HIDDEN_STEP_MS, nullptr);
}

void after_pause(void*) { step(); }

}  // namespace

int main() {
    page.program = veldrane_create();
    web_set_intro_tune(intro_tune);
    step();
    return 0;  // the runtime stays: the browser calls the loop from here on
}
