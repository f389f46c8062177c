// Tune and song storms through the whole program on the SDL host: SDL's dummy
// screen and its disk audio driver writing to /dev/null, whose own audio
// thread pulls sound from the players while the program's thread switches
// them. Input comes from a second thread through SDL's event queue, as a
// user's would: F-key storms in the intro, then clicks on MUSIC 1..4 and MUTE
// in the reader, then Escape. Built with ThreadSanitizer it looks for data
// races between the players, the audio thread and the switches.
//
//   veldrane_storm [--seconds S] [--seed N]
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/veldrane.h"
#include "content/issue_content.h"
#include "display/row_converters.h"
#include "display/sdl_host.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Storm {
    uint64_t dice = 0;  // splitmix64 state
    double seconds = 24.0;
    std::atomic<bool> program_ended{false};
    PictureRect picture{};
    Buttons buttons;  // the Grunge rectangles: nothing here switches the skin
    long tune_keys = 0;
    long music_clicks = 0;
    long mute_clicks = 0;
    int last_song = 0;  // the song of the storm's last click, which must be playing at the end
};

Storm storm;

int roll(int lo, int hi) {
    uint64_t z = (storm.dice += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return lo + static_cast<int>(z % static_cast<uint64_t>(hi - lo + 1));
}

// The disk driver announces itself at every open, that is at every switch.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void push_key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

void tap_key(SDL_Scancode code) {
    push_key(code, true);
    wait_ms(10);
    push_key(code, false);
}

// A left click on picture pixel (px, py), in window coordinates.
void click(int px, int py) {
    const PictureRect& r = storm.picture;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = r.x + (2 * px + 1) * r.w / (2 * SCREEN_WIDTH);
    e.motion.y = r.y + (2 * py + 1) * r.h / (2 * SCREEN_HEIGHT);
    SDL_PushEvent(&e);
    const int x = e.motion.x, y = e.motion.y;
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    wait_ms(20);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void click_button(int i) {
    const ButtonRect& b = storm.buttons.button_rect[0][i];
    click(b.x + b.w / 2, b.y + b.h / 2);
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void run_storm() {
    const auto start = Clock::now();

    // The intro: one to three F keys at a time, several times a frame's length.
    const double intro_end = storm.seconds * 0.45;
    while (since(start) < intro_end && !storm.program_ended) {
        const int keys = roll(1, 3);
        for (int k = 0; k < keys; ++k) push_key(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + roll(0, 11)), true);
        wait_ms(10);
        for (int code = SDL_SCANCODE_F1; code <= SDL_SCANCODE_F12; ++code)
            push_key(static_cast<SDL_Scancode>(code), false);
        storm.tune_keys += keys;
        wait_ms(roll(5, 30));
    }
    tap_key(SDL_SCANCODE_ESCAPE);
    wait_ms(3500);  // six flashes of half a second, then the reader

    // The reader: a MUSIC button or MUTE every two or three frames.
    while (since(start) < storm.seconds - 3.0 && !storm.program_ended) {
        const bool mute = roll(0, 4) == 0;
        click_button(mute ? BUTTON_MUTE : roll(BUTTON_MUSIC_1, BUTTON_COUNT));
        (mute ? storm.mute_clicks : storm.music_clicks) += 1;
        wait_ms(roll(15, 40));
    }
    // A last MUSIC click with time to be taken: proof that the clicks land.
    // The storm's clicks come faster than frames, so the click latch may still
    // hold the previous one; a pause lets it see the button up first, as any
    // real click after a pause would. Escape waits too: a song switch makes a
    // long frame in a sanitizer build.
    wait_ms(1000);
    const int last = roll(BUTTON_MUSIC_1, BUTTON_COUNT);
    click_button(last);
    storm.last_song = last - BUTTON_MUSIC_1 + 1;
    wait_ms(1500);
    for (int tries = 0; tries < 10 && !storm.program_ended; ++tries) {
        tap_key(SDL_SCANCODE_ESCAPE);
        wait_ms(1000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    storm.dice = static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) storm.seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) storm.dice = std::strtoull(argv[i + 1], nullptr, 10);
    }
    const uint64_t seed = storm.dice;
    std::printf("storm: seed %llu, %.0f s\n", static_cast<unsigned long long>(seed), storm.seconds);
    std::fflush(stdout);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_LogSetOutputFunction(quiet_log, nullptr);
    BuiltinDataStream stream = builtin_data_stream();
    CursorImages cursors;
    read_cursor_pattern(stream, cursors);  // the cursor comes first in the stream
    read_button_table(stream, storm.buttons);

    // SDL's event queue and screen are made here, before the input thread
    // starts, so that thread never meets them half made; the host's own
    // opening then only counts one more user.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::printf("storm: no SDL dummy screen: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    storm.picture = fit_picture(desktop.w, desktop.h, SCREEN_WIDTH, SCREEN_HEIGHT);

    std::thread input(run_storm);
    const auto start = Clock::now();
    Veldrane* v = veldrane_create();
    const int result = run_on_sdl_host(*v);
    const double seconds = since(start);
    storm.program_ended = true;
    input.join();
    SDL_Quit();
    std::printf("storm: %ld F keys, %ld MUSIC and %ld MUTE clicks in %.1f s; the program ended with %d\n",
                storm.tune_keys, storm.music_clicks, storm.mute_clicks, seconds, result);
    const bool ended_by_escape = seconds < storm.seconds + 3.0;
    if (!ended_by_escape) std::printf("storm: the reader did not end on Escape in time\n");
    const bool clicks_landed = v->music.current_song == storm.last_song;
    if (!clicks_landed)
        std::printf("storm: song %d plays, not %d: the clicks missed\n", v->music.current_song, storm.last_song);
    veldrane_destroy(v);
    return result == 0 && ended_by_escape && clicks_landed ? 0 : 1;
}
