// The soak: the whole program, run after run, through the scripted host
// under random input of every kind, its picture and state checked at every
// present. Built with the sanitizers, it is the net for faults no single test
// thinks of.
//
//   veldrane_soak [--frames N] [--seed S] [--storm]
//
// The seed comes from --seed, else VELDRANE_SOAK_SEED, else the clock, and is
// printed first. Run k of a soak uses seed S + k, and a failure names its run's
// seed: `--seed <that>` replays the failing run first, frame for frame, since
// the input depends only on the seed and the program's own state.
// --storm weights the input towards tune and song switches, so the players'
// start and stop paths run hundreds of times a minute.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "app/veldrane.h"
#include "support/dice.h"
#include "support/scripted_platform.h"

namespace {

// How one run goes, drawn from its seed before it starts. Frames count
// presents from 1; 0 means during display_open.
struct RunPlan {
    int hold_at_open = 0;  // frames Escape and/or the left button are held from the open
    bool hold_escape = false;
    bool hold_left = false;
    int intro_end = 0;  // the Escape tap or click meant to end the intro
    bool intro_by_click = false;
    int reader_end = 0;  // the Escape tap or QUIT click meant to end the run
    bool quit_by_button = false;
    int terminate_at = 0;  // a termination signal arrives in this present; 0 for none
    bool audio_missing = false;
    bool display_fails = false;
    bool work_on_thread = false;  // the start-up work on a thread, as the SDL host runs it
    bool work_held = false;       // that thread starting only once the program waits for it
    int device_frames = 10240;    // held unheard: the SDL host's device buffer (2048) and ring (8192)
};

struct Soak {
    bool storm = false;
    uint64_t seed = 0;
    long long frames_wanted = 0;
    long long frames_done = 0;
    int runs = 0;
    // Switches seen from one present to the next (several in one frame count once).
    long long tune_changes = 0;
    long long song_changes = 0;
    long long mute_changes = 0;
    uint32_t last_tune = 0;
    int last_song = 0;
    int last_mute = 0;
    // The run under way.
    uint64_t run_seed = 0;
    Dice dice{0};
    RunPlan plan;
    Veldrane* v = nullptr;
};

Soak soak;

[[noreturn]] void fail(int frame, const std::string& what) {
    std::printf("soak: FAILED in run %d (seed %llu), frame %d: %s\n", soak.runs + 1,
                static_cast<unsigned long long>(soak.run_seed), frame, what.c_str());
    std::printf("soak: replay with: veldrane_soak --seed %llu%s\n", static_cast<unsigned long long>(soak.run_seed),
                soak.storm ? " --storm" : "");
    std::fflush(stdout);
    std::_Exit(1);  // the players' threads are still running: no destructors
}

std::string out_of_range(const char* name, double value, double lo, double hi) {
    char text[160];
    std::snprintf(text, sizeof text, "%s is %g, outside %g..%g", name, value, lo, hi);
    return text;
}

void expect_range(int frame, const char* name, double value, double lo, double hi) {
    if (!(value >= lo && value <= hi)) fail(frame, out_of_range(name, value, lo, hi));
}

// Every present: the picture is 0x00RRGGBB words and the state is in range.
void check_frame(int frame, const uint32_t* pixels) {
    uint64_t high = 0;  // two pixels a step: this scan runs on every frame of a sanitizer build
    for (int i = 0; i < SCREEN_PIXELS; i += 2) {
        uint64_t pair;
        std::memcpy(&pair, pixels + i, sizeof pair);
        high |= pair;
    }
    if (high & 0xFF000000FF000000ull) fail(frame, "a pixel has its top byte set");

    const Veldrane& v = *soak.v;
    const LoadedPage& p = v.page;
    expect_range(frame, "line_count", p.line_count, 1, PAGE_ROWS - 1);
    expect_range(frame, "top_line", p.top_line, 0, std::max(0, p.line_count - VISIBLE_LINES));
    expect_range(frame, "scroll_offset", p.scroll_offset, 0, 12);
    const ReaderInput& in = v.input;
    expect_range(frame, "mouse_x", in.mouse_x, 0, 789);
    expect_range(frame, "mouse_y", in.mouse_y, 0, 589);
    expect_range(frame, "mouse_button", in.mouse_button, 0, 1);
    expect_range(frame, "click_latch", in.click_latch, 0, 1);
    expect_range(frame, "active_skin", in.active_skin, 1, 2);
    expect_range(frame, "menu_set", in.menu_set, 1, 2);
    expect_range(frame, "current_tune", v.current_tune, 1, 12);
    expect_range(frame, "current_song", v.music.current_song, 1, 4);
    expect_range(frame, "song_scroll_pos", v.music.song_scroll_pos, 0.0, 10.0);
    expect_range(frame, "scroll_glow", v.screen.scroll_glow, 0, 125);
    expect_range(frame, "scroll_drag", v.screen.scroll_drag, 0, 1);
    expect_range(frame, "cursor_shape", v.screen.cursor_shape, 1, 2);

    const int* selected = v.buttons.button_selected;
    int music_lit = 0;
    for (int i = 1; i <= BUTTON_COUNT; ++i) {
        expect_range(frame, "button_selected", selected[i], 0, 1);
        expect_range(frame, "button_glow", v.buttons.button_glow[i], 0, 125);
        if (i >= BUTTON_MUSIC_1) music_lit += selected[i];
    }
    if (music_lit != 1) fail(frame, "not exactly one MUSIC button lit");
    if (selected[4] + selected[5] > 1) fail(frame, "RULES and HELP both lit");
    int entries_lit = 0;
    for (int k = 1; k < MENU_SWITCH; ++k) entries_lit += v.content.menu.menu_selected[k];
    if (entries_lit > 1) fail(frame, "more than one menu entry selected");

    for (double top : v.music.bar_top) {
        expect_range(frame, "bar_top", top, BAR_CEILING, BAR_BASE + 2);
        // Without an audio device nothing plays, so no note may raise a bar.
        if (soak.plan.audio_missing && top < BAR_BASE) fail(frame, "a bar moved without sound");
    }
}

// --- Input ------------------------------------------------------------------

void tap(int frame, int key) { scripted::tap_key(frame, key); }

void click(int frame, int x, int y, int hold) {
    scripted::mouse_move(frame, x, y);
    scripted::mouse_left(frame, 1);
    scripted::mouse_left(frame + hold, 0);
}

void click(int frame, int x, int y) { click(frame, x, y, soak.dice.in(1, 8)); }

void click_button(int frame, int i, int hold) {
    const ButtonRect& r = button_rect(soak.v->buttons, soak.v->input.active_skin, i);
    click(frame, r.x + r.w / 2, r.y + r.h / 2, hold);
}

void click_button(int frame, int i) { click_button(frame, i, soak.dice.in(1, 8)); }

// The centre menu's cells: left column rows 1..5, right column rows 1..5.
void click_menu_cell(int frame, int cell) {
    const int x = cell < 5 ? 268 : 522;
    const int y = 66 + 12 * (cell % 5);
    click(frame, x, y);
}

// Press on the scroll bar, move up and down while held, let go.
void drag_scroll_bar(int frame) {
    Dice& d = soak.dice;
    const int x = 783 + skin_look(soak.v->input.active_skin).scroll_zone_shift;
    const int hold = d.in(2, 60);
    scripted::mouse_move(frame, x, d.in(190, 570));
    scripted::mouse_left(frame, 1);
    for (int f = 1; f <= hold; ++f) scripted::mouse_move(frame + f, x + d.in(-60, 20), d.in(150, 620));
    scripted::mouse_left(frame + hold, 0);
}

void hold_key(int frame, int key, int frames) {
    scripted::key_down(frame, key);
    scripted::key_up(frame + frames, key);
}

void tune_storm(int frame) {
    const int keys = soak.dice.in(1, 3);
    for (int k = 0; k < keys; ++k) tap(frame, VK_F1 + soak.dice.in(0, 11));
}

// A click lasts one frame at the least, and the latch frees in the frame the
// button is seen up: a new song can start every other frame.
void music_storm(int frame, int hold) {
    click_button(frame, soak.dice.one_in(5) ? BUTTON_MUTE : soak.dice.in(BUTTON_MUSIC_1, BUTTON_COUNT), hold);
}

// The intro reads only F1..F12, Escape and the button; the other keys pile up
// their presses for the reader. No click here: it would end the intro.
void intro_input(int frame) {
    Dice& d = soak.dice;
    if (d.one_in(soak.storm ? 2 : 20)) tune_storm(frame);
    if (d.one_in(40)) scripted::mouse_move(frame, d.in(-40, 840), d.in(-40, 640));
    if (d.one_in(200)) tap(frame, d.one_in(2) ? VK_NEXT : VK_END);
    if (d.one_in(200)) scripted::wheel(frame, d.in(-2, 2));
}

// Each kind of input has its own odds per frame. Page changes are kept rare:
// every one runs 150 frames of wipes that read no input.
void reader_input(int frame) {
    Dice& d = soak.dice;
    if (soak.storm) {
        if (frame % 2 == 0) music_storm(frame, 1);
        return;
    }
    static constexpr int page_keys[] = {VK_F1, VK_F2, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_F3, VK_F12};
    if (d.one_in(30)) tap(frame, page_keys[d.in(0, 7)]);
    if (d.one_in(60)) hold_key(frame, d.one_in(2) ? VK_DOWN : VK_UP, d.in(1, 90));
    if (d.one_in(40)) scripted::wheel(frame, d.one_in(2) ? d.in(1, 3) : -d.in(1, 3));
    if (d.one_in(30)) scripted::mouse_move(frame, d.in(-40, 840), d.in(-40, 640));
    if (d.one_in(80)) click(frame, d.in(0, 799), d.in(0, 599));
    if (d.one_in(300)) click_button(frame, d.in(2, 5));  // CHARTS, ARTICLES, RULES, HELP
    if (d.one_in(150)) music_storm(frame, d.in(1, 8));
    if (d.one_in(250)) click_menu_cell(frame, d.in(0, 9));
    if (d.one_in(120)) drag_scroll_bar(frame);
}

RunPlan plan_run(Dice& d) {
    RunPlan p;
    p.display_fails = d.one_in(60);
    p.audio_missing = d.one_in(12);
    p.work_on_thread = d.one_in(2);
    p.device_frames = d.one_in(4) ? d.in(64, 16384) : 10240;
    if (d.one_in(8)) {
        p.hold_at_open = d.in(1, 40);
        p.hold_escape = d.one_in(2);
        p.hold_left = !p.hold_escape || d.one_in(2);
    }
    p.intro_end = p.hold_at_open + d.in(1, soak.storm ? 800 : 900);
    p.intro_by_click = d.one_in(3);
    p.reader_end = p.intro_end + d.in(200, soak.storm ? 800 : 9000);
    p.quit_by_button = d.one_in(2);
    if (d.one_in(15)) p.terminate_at = d.in(1, p.reader_end);
    p.work_held = p.work_on_thread && d.one_in(3);
    return p;
}

void count_switches(const Veldrane& v) {
    const int mute = v.buttons.button_selected[BUTTON_MUTE];
    soak.tune_changes += v.current_tune != soak.last_tune;
    soak.song_changes += v.music.current_song != soak.last_song;
    soak.mute_changes += mute != soak.last_mute;
    soak.last_tune = v.current_tune;
    soak.last_song = v.music.current_song;
    soak.last_mute = mute;
}

void on_frame(int frame, const uint32_t* pixels) {
    check_frame(frame, pixels);
    count_switches(*soak.v);
    const RunPlan& p = soak.plan;
    if (frame == p.terminate_at) scripted::request_termination();
    if (frame < p.intro_end) {
        intro_input(frame);
    } else if (frame == p.intro_end) {
        if (p.intro_by_click) click(frame, soak.dice.in(0, 799), soak.dice.in(0, 599));
        else tap(frame, VK_ESCAPE);
    } else if (frame < p.reader_end) {
        reader_input(frame);
    } else if (frame == p.reader_end) {
        if (p.quit_by_button) click_button(frame, 1);
        else tap(frame, VK_ESCAPE);
    }
}

void soak_one_run() {
    scripted::reset();
    soak.run_seed = soak.seed + static_cast<uint64_t>(soak.runs);
    soak.dice = Dice{soak.run_seed};
    soak.plan = plan_run(soak.dice);
    const RunPlan& p = soak.plan;
    // Before the run, so that a crash, which prints nothing of ours, still names it.
    std::printf("soak: run %d, seed %llu\n", soak.runs + 1, static_cast<unsigned long long>(soak.run_seed));
    std::fflush(stdout);
    scripted::set_display_fails(p.display_fails);
    scripted::set_audio_available(!p.audio_missing);
    scripted::set_work_on_thread(p.work_on_thread);
    scripted::hold_work(p.work_held);
    scripted::set_audio_device_frames(p.device_frames);
    if (p.hold_escape) hold_key(0, VK_ESCAPE, p.hold_at_open);
    if (p.hold_left) {
        scripted::mouse_left(0, 1);
        scripted::mouse_left(p.hold_at_open, 0);
    }
    // A QUIT click lost in a wipe leaves the run to the host's Escape taps.
    scripted::set_frame_limit(p.reader_end + 400);
    scripted::on_present(on_frame);

    Veldrane* v = veldrane_create();
    soak.v = v;
    soak.last_tune = v->current_tune;
    soak.last_song = v->music.current_song;
    soak.last_mute = 0;
    const int result = scripted::run(*v);
    const int frames = scripted::presented_frames();
    if (result != (p.display_fails ? -1 : 0)) fail(frames, "the run ended with " + std::to_string(result));
    if (scripted::display_is_open()) fail(frames, "the display is still open after the run");
    if (scripted::false_kept_rows() != 0)
        fail(frames, std::to_string(scripted::false_kept_rows()) + " rows said to be kept had changed");
    scripted::on_present(nullptr);
    veldrane_destroy(v);
    soak.v = nullptr;
    soak.frames_done += frames;
    soak.runs += 1;
}

uint64_t seed_from(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seed") == 0) return std::strtoull(argv[i + 1], nullptr, 10);
    if (const char* env = std::getenv("VELDRANE_SOAK_SEED")) return std::strtoull(env, nullptr, 10);
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ull;
}

}  // namespace

int main(int argc, char** argv) {
    soak.frames_wanted = 20000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) soak.frames_wanted = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--storm") == 0) soak.storm = true;
    }
    soak.seed = seed_from(argc, argv);
    std::printf("soak: seed %llu, %lld frames%s\n", static_cast<unsigned long long>(soak.seed), soak.frames_wanted,
                soak.storm ? ", tune and song storms" : "");
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    while (soak.frames_done < soak.frames_wanted) soak_one_run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: seed %llu: %d runs, %lld frames in %.1f s, every frame in range; "
        "%lld tune changes, %lld song changes, %lld MUTE changes\n",
        static_cast<unsigned long long>(soak.seed), soak.runs, soak.frames_done, seconds, soak.tune_changes,
        soak.song_changes, soak.mute_changes);
    return 0;
}
