// Golden traces: whole scripted runs of the real program, each reduced to a
// hash of every presented frame (with the rows it said were kept), the time
// it paused and the sound each player produced. A change that should move no
// pixel and no sample (a refactor) must leave every line of
// tests/golden/traces.txt as it is. A change that moves them on purpose (a
// page's text, the sound's settings) records them anew, in a commit of its
// own that says why:
//
//   ./scripts/record-golden-traces.sh
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/veldrane.h"
#include "base/platform.h"
#include "support/scripted_platform.h"

namespace {

Buttons button_table() {
    Buttons buttons;
    BuiltinDataStream stream = builtin_data_stream();
    CursorImages cursors;
    read_cursor_pattern(stream, cursors);  // the cursor comes first in the stream
    read_button_table(stream, buttons);
    return buttons;
}

const Buttons& buttons() {
    static const Buttons table = button_table();
    return table;
}

// Input helpers: frames count presents from 1. A click moves the mouse, then
// presses and releases the button two frames apart, as a hand would.
void click_at(int frame, int x, int y) {
    scripted::mouse_move(frame, x, y);
    scripted::mouse_left(frame + 2, 1);
    scripted::mouse_left(frame + 4, 0);
}
void click_button(int frame, int button, bool carbon = false) {
    const ButtonRect& b = carbon ? buttons().button_rect[1][button] : buttons().button_rect[0][button];
    click_at(frame, b.x + b.w / 2, b.y + b.h / 2);
}
// Menu cell 0..9: column-major, five rows of 12 pixels from row 61.
void click_cell(int frame, int cell) { click_at(frame, cell < 5 ? 260 : 520, 66 + 12 * (cell % 5)); }
void hold_key(int from, int to, int key) {
    scripted::key_down(from, key);
    scripted::key_up(to, key);
}

// The intro ends near frame 150; the reader's first frame comes about 175
// frames later, after the closing flashes.
constexpr int INTRO_END = 150;
constexpr int READER = 340;

enum BUTTON : int { QUIT = 1, CHARTS, ARTICLES, RULES, HELP, MUTE, MUSIC_1, MUSIC_2, MUSIC_3, MUSIC_4 };

struct GoldenRun {
    const char* name;
    std::function<void()> script;
};

const std::vector<GoldenRun>& golden_runs() {
    static const std::vector<GoldenRun> runs = {
        {"escape_ends_intro_then_reader",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             scripted::tap_key(READER + 40, VK_ESCAPE);
         }},
        {"click_ends_intro",
         [] {
             click_at(INTRO_END - 2, 400, 300);
             scripted::tap_key(READER + 40, VK_ESCAPE);
         }},
        {"tune_keys_in_the_intro",
         [] {
             scripted::tap_key(100, VK_F1);
             scripted::tap_key(110, VK_F5);
             scripted::tap_key(118, VK_F5);  // the tune that plays: nothing
             scripted::tap_key(126, VK_F3);
             scripted::tap_key(126, VK_F9);  // the same frame: F9 decides
             scripted::tap_key(140, VK_F12);
             scripted::tap_key(170, VK_F2);
             scripted::tap_key(200, VK_ESCAPE);
             scripted::tap_key(420, VK_ESCAPE);
         }},
        {"escape_and_button_held_at_the_start",
         [] {
             scripted::key_down(0, VK_ESCAPE);
             scripted::mouse_left(0, 1);
             scripted::key_up(10, VK_ESCAPE);
             scripted::mouse_left(20, 0);
             scripted::tap_key(200, VK_ESCAPE);
             scripted::tap_key(430, VK_ESCAPE);
         }},
        {"escape_held_into_the_reader",
         [] {
             hold_key(INTRO_END, READER + 60, VK_ESCAPE);
             scripted::tap_key(READER + 80, VK_ESCAPE);
         }},
        {"charts_menu_every_entry",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             int f = READER;
             for (int cell = 0; cell < 9; ++cell, f += 160) click_cell(f, cell);
             scripted::tap_key(f + 20, VK_ESCAPE);
         }},
        {"articles_menu_every_entry",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_cell(READER, 9);  // the switch cell
             int f = READER + 20;
             for (int cell = 0; cell < 9; ++cell, f += 160) click_cell(f, cell);
             click_cell(f, 9);  // and back to the charts
             scripted::tap_key(f + 20, VK_ESCAPE);
         }},
        {"charts_and_articles_buttons",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, ARTICLES);
             click_button(READER + 20, CHARTS);
             click_button(READER + 40, ARTICLES);
             click_cell(READER + 60, 2);
             scripted::tap_key(READER + 240, VK_ESCAPE);
         }},
        {"rules_and_help",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, RULES);
             click_button(READER + 170, HELP);
             click_button(READER + 340, HELP);  // lit already: nothing
             click_button(READER + 360, RULES);
             click_cell(READER + 530, 0);
             scripted::tap_key(READER + 700, VK_ESCAPE);
         }},
        {"music_buttons",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, MUSIC_2);
             click_button(READER + 90, MUSIC_3);
             click_button(READER + 180, MUSIC_4);
             click_button(READER + 270, MUSIC_4);  // plays already: nothing
             click_button(READER + 300, MUSIC_1);
             scripted::tap_key(READER + 400, VK_ESCAPE);
         }},
        {"mute_twice",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, MUTE);
             click_button(READER + 120, MUTE);
             click_button(READER + 240, MUTE);
             click_button(READER + 300, MUSIC_3);  // music again from mute
             scripted::tap_key(READER + 400, VK_ESCAPE);
         }},
        {"skins",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             scripted::tap_key(READER, VK_F2);
             scripted::mouse_move(READER + 10, buttons().button_rect[1][RULES].x + 3,
                                  buttons().button_rect[1][RULES].y + 3);
             scripted::tap_key(READER + 60, VK_F1);
             scripted::tap_key(READER + 90, VK_F2);
             scripted::tap_key(READER + 90, VK_F1);  // both in one frame: F2 decides
             scripted::tap_key(READER + 120, VK_ESCAPE);
         }},
        {"carbon_buttons_and_menu",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             scripted::tap_key(READER, VK_F2);
             click_button(READER + 10, HELP, true);
             click_button(READER + 180, MUSIC_2, true);
             click_button(READER + 220, MUTE, true);
             click_cell(READER + 260, 4);
             click_button(READER + 430, QUIT, true);
         }},
        {"arrow_keys",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, RULES);  // a long page
             hold_key(READER + 170, READER + 230, VK_DOWN);
             hold_key(READER + 240, READER + 260, VK_UP);
             scripted::key_down(READER + 270, VK_DOWN);
             scripted::key_down(READER + 275, VK_UP);  // both held: Down first
             scripted::key_up(READER + 290, VK_DOWN);
             scripted::key_up(READER + 300, VK_UP);
             scripted::tap_key(READER + 320, VK_ESCAPE);
         }},
        {"wheel_and_page_keys",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, RULES);
             scripted::wheel(READER + 170, -1);
             scripted::wheel(READER + 175, -2);
             scripted::wheel(READER + 180, 1);
             scripted::tap_key(READER + 185, VK_NEXT);
             scripted::tap_key(READER + 190, VK_NEXT);
             scripted::tap_key(READER + 195, VK_PRIOR);
             scripted::tap_key(READER + 200, VK_END);
             scripted::wheel(READER + 205, -3);  // at the bottom: nothing
             scripted::tap_key(READER + 210, VK_HOME);
             scripted::wheel(READER + 215, 2);  // at the top: nothing
             scripted::tap_key(READER + 220, VK_END);
             scripted::tap_key(READER + 220, VK_HOME);  // together: the top
             scripted::tap_key(READER + 240, VK_ESCAPE);
         }},
        {"short_page_does_not_scroll",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, HELP);
             hold_key(READER + 170, READER + 190, VK_DOWN);
             scripted::wheel(READER + 195, -2);
             scripted::tap_key(READER + 200, VK_END);
             scripted::tap_key(READER + 220, VK_ESCAPE);
         }},
        {"scroll_bar_drag",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, RULES);
             scripted::mouse_move(READER + 170, 783, 210);
             scripted::mouse_left(READER + 175, 1);
             for (int k = 0; k < 20; ++k) scripted::mouse_move(READER + 176 + k, 783, 215 + 17 * k);
             scripted::mouse_move(READER + 200, 500, 580);  // the drag goes on off the bar
             scripted::mouse_left(READER + 205, 0);
             scripted::mouse_move(READER + 210, 783, 400);  // hovering only
             scripted::mouse_move(READER + 230, 100, 100);
             scripted::tap_key(READER + 260, VK_ESCAPE);
         }},
        {"hover_over_everything",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             for (int k = 0; k < 60; ++k) scripted::mouse_move(READER + 2 * k, 5 + 13 * k, 20 + 9 * k);
             for (int b = QUIT; b <= MUSIC_4; ++b)
                 scripted::mouse_move(READER + 130 + 8 * b, buttons().button_rect[0][b].x + 2,
                                      buttons().button_rect[0][b].y + 2);
             for (int cell = 0; cell < 10; ++cell)
                 scripted::mouse_move(READER + 230 + 6 * cell, cell < 5 ? 200 : 600, 66 + 12 * (cell % 5));
             scripted::mouse_move(READER + 300, 0, 0);
             scripted::mouse_move(READER + 310, 2000, 2000);
             scripted::tap_key(READER + 330, VK_ESCAPE);
         }},
        {"quit_button",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, QUIT);
         }},
        {"termination_in_the_opening_flashes",
         [] {
             scripted::on_present([](int frame, const uint32_t*) {
                 if (frame == 40) scripted::request_termination();
             });
         }},
        {"termination_in_the_intro",
         [] {
             scripted::on_present([](int frame, const uint32_t*) {
                 if (frame == 120) scripted::request_termination();
             });
         }},
        {"termination_in_the_closing_flashes",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             scripted::on_present([](int frame, const uint32_t*) {
                 if (frame == INTRO_END + 60) scripted::request_termination();
             });
         }},
        {"termination_in_a_wipe",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_cell(READER, 3);
             scripted::on_present([](int frame, const uint32_t*) {
                 if (frame == READER + 50) scripted::request_termination();
             });
         }},
        {"termination_in_the_reader",
         [] {
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             scripted::on_present([](int frame, const uint32_t*) {
                 if (frame == READER + 30) scripted::request_termination();
             });
         }},
        {"display_missing", [] { scripted::set_display_fails(true); }},
        {"no_sound_device",
         [] {
             scripted::set_audio_available(false);
             scripted::tap_key(INTRO_END, VK_ESCAPE);
             click_button(READER, MUSIC_2);
             scripted::tap_key(READER + 40, VK_ESCAPE);
         }},
    };
    return runs;
}

// One line of the trace file: the run's name, then what it did.
std::string trace_of_run(const GoldenRun& run) {
    scripted::reset();
    scripted::set_frame_limit(3000);  // a script that forgot to leave still ends
    run.script();
    auto v = std::make_unique<Veldrane>();
    const int code = scripted::run(*v);
    EXPECT_EQ(scripted::false_kept_rows(), 0) << run.name;
    std::ostringstream line;
    char hash[20];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, scripted::frames_hash());
    line << run.name << " exit=" << code << " frames=" << scripted::presented_frames() << " pixels=" << hash
         << " slept=" << scripted::sleeps_ms() << "ms boxes=" << scripted::message_boxes().size();
    for (int id = 1; id <= scripted::streams_opened(); ++id) {
        const scripted::StreamRecord s = scripted::stream(id);
        std::snprintf(hash, sizeof hash, "%016" PRIx64, s.produced_hash);
        line << " sound" << id << "=" << s.rate << "x" << s.channels << ":" << s.produced_frames_total << ":" << hash
             << ":heard" << s.played.size() / static_cast<std::size_t>(s.channels);
    }
    return line.str();
}

std::map<std::string, std::string> recorded_traces() {
    std::map<std::string, std::string> traces;
    std::ifstream file(VELDRANE_GOLDEN_TRACES);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        traces[line.substr(0, line.find(' '))] = line;
    }
    return traces;
}

// With VELDRANE_RECORD_GOLDEN set, the test writes the traces instead of
// comparing them.
bool recording() { return std::getenv("VELDRANE_RECORD_GOLDEN") != nullptr; }

// Each run in a fresh process of its own (this test program started again
// for that one run), as the program plays one run per process: the SID
// library keeps state from one emulator to the next within a process, so a
// run's sound would depend on the tests before it.
constexpr int CHILD_TRACE_FD = 3;
constexpr const char* CHILD_MARK = "VELDRANE_GOLDEN_CHILD";

// The command that starts this test program again. A cross build's tests run
// under an emulator (user-mode QEMU, CMake's CMAKE_CROSSCOMPILING_EMULATOR),
// and so do their fresh processes, on this program's own file.
std::vector<std::string> this_program() {
#ifdef VELDRANE_TEST_EMULATOR
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    return {VELDRANE_TEST_EMULATOR, std::string(self, length > 0 ? static_cast<std::size_t>(length) : 0)};
#else
    return {"/proc/self/exe"};
#endif
}

std::string trace_in_fresh_process(const GoldenRun& run) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    std::vector<std::string> command = this_program();
    command.push_back(std::string("--gtest_filter=Runs/GoldenTraces.RunPresentsAndPlaysAsRecorded/") + run.name);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], CHILD_TRACE_FD);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    setenv(CHILD_MARK, "1", 1);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    unsetenv(CHILD_MARK);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string trace;
    char chunk[512];
    for (ssize_t got; spawned == 0 && (got = read(ends[0], chunk, sizeof chunk)) > 0;) trace.append(chunk, got);
    close(ends[0]);
    if (spawned != 0) return "could not start the run";
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the run failed (stale kept rows or a crash): " + trace;
    return trace;
}

struct GoldenTraces : ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenTraces, RunPresentsAndPlaysAsRecorded) {
    if (std::getenv(CHILD_MARK) != nullptr) {  // the fresh process of one run: its trace to the parent
        const std::string trace = trace_of_run(GetParam());
        (void)!write(CHILD_TRACE_FD, trace.data(), trace.size());
        return;
    }
    const std::string trace = trace_in_fresh_process(GetParam());
    if (recording()) {
        std::ofstream(VELDRANE_GOLDEN_TRACES, std::ios::app) << trace << "\n";
        return;
    }
    const auto traces = recorded_traces();
    const auto it = traces.find(GetParam().name);
    ASSERT_NE(it, traces.end()) << "no recorded trace; record them: ./scripts/record-golden-traces.sh";
    EXPECT_EQ(trace, it->second);
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenTraces, ::testing::ValuesIn(golden_runs()),
                         [](const ::testing::TestParamInfo<GoldenRun>& p) { return std::string(p.param.name); });

}  // namespace
