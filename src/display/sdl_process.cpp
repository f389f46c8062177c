// The SDL host's process: the clock, the termination signals (also while
// the error box shows), the start-up work on a thread of its own, the error
// box, and the end without shutdown.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#ifdef __linux__
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif
#include <thread>

#include "base/platform.h"
#include "display/sdl_display.h"
#include "display/sdl_host.h"

using sdl_host::display;

namespace {

volatile std::sig_atomic_t termination_signal = 0;
volatile std::sig_atomic_t box_showing = 0;  // the error box runs its own message loop meanwhile
// See platform_begin_work; done is set on the work's own thread as it ends.
struct StartUpWork {
    std::thread thread;
    std::atomic<bool> done{false};
} start_up_work;

// While the error box shows, the program's thread is inside the box's own
// loop and would see the request only once the box is closed: the run ends
// here instead, as it would after the normal shutdown (no sound plays, the
// set-up holds nothing to save, the window system lets go of the window).
void on_termination(int) {
    termination_signal = 1;
    if (box_showing) std::_Exit(0);
}

#ifdef __linux__
// SDL shows its X11 box from a child process it forks and waits for; a child
// forked while the box is asked for ends with the program instead of leaving
// the box behind (its inherited handler sees the box showing).
pid_t box_parent = 0;
void before_fork() { box_parent = getpid(); }
void in_forked_child() {
    if (!box_showing) return;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != box_parent) std::_Exit(0);  // the program ended before the line above
}
#endif

// SDL would turn these signals into a quit event, which the program ignores
// like any close request; catch them ourselves so they end the run. (A
// Windows GUI program never receives either.)
struct SignalSetup {
    SignalSetup() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        std::signal(SIGINT, on_termination);
        std::signal(SIGTERM, on_termination);
#ifdef __linux__
        pthread_atfork(before_fork, nullptr, in_forked_child);
#endif
    }
} signal_setup;

}  // namespace

double platform_seconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

bool platform_termination_requested() { return termination_signal != 0; }

void platform_begin_work(void (*work)(void*), void* arg) {
    platform_finish_work();
    start_up_work.done = false;
    start_up_work.thread = std::thread([work, arg] {
        work(arg);
        start_up_work.done = true;
    });
}

void platform_finish_work() {
    if (!start_up_work.thread.joinable()) return;
    // A signal does not wait for the SID emulation's set-up, which can take a
    // second and holds nothing to save: the run ends here, as it would after
    // the normal shutdown.
    if (termination_signal != 0 && !start_up_work.done) {
        SDL_Quit();
        std::_Exit(0);
    }
    start_up_work.thread.join();
}

// Owned by the full-screen window: the box shows above it, and the window has
// the keys again once the box is closed. Where no box can be shown (no X11
// box, no zenity or kdialog), the message goes to standard error instead of
// nowhere.
// Without a window manager (a bare X server, a kiosk) nothing gives the focus
// back to the window once the box is gone, and the window would take no keys
// and show no frames: the host raises and focuses it itself.
void platform_message_box(const char* caption, const char* text) {
    if (termination_signal != 0) return;  // the run is ending: no box to hold it up
    box_showing = 1;
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, display.window);
    box_showing = 0;
    if (shown != 0) std::fprintf(stderr, "%s: %s\n", caption, text);
    if (display.window == nullptr) return;
    SDL_RaiseWindow(display.window);
    SDL_SetWindowInputFocus(display.window);
    display.active = 1;     // the focus is the window's again, whether or not an event says so
    display.resend = true;  // the box covered part of the picture
}

void sdl_end_process_now(int status) {
    SDL_Quit();
    std::_Exit(status);
}
