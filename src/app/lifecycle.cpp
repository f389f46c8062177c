// The run as a machine of phases the host steps one presented frame at a
// time: start-up, the release wait, the opening flashes, the intro, the
// closing flashes, the reader (with its page changes) and the shutdown, in
// this order and once each. A phase change presents nothing by itself: the
// step goes on into the next phase until it has a frame, a pause or the end.
#include <cmath>
#include <iterator>

#include "base/assets.h"
#include "base/platform.h"
#include "app/veldrane.h"
#include "app/transitions.h"

// Steps of the phases below, defined after them. They have external linkage
// so that tests can drive each on its own.
void scroll_lines_by_keys(Veldrane& v);
void scroll_lines_by_wheel(Veldrane& v);
void shut_down(Veldrane& v);
void end_shown_frame(Veldrane& v);

namespace {

bool terminated() { return platform_termination_requested(); }

void prepare_sid(void* player) { sid_prepare(*static_cast<SidPlayer*>(player)); }

}  // namespace

// Everything is built before the display opens; nothing is drawn yet. The
// SID emulation's set-up, the slowest step, goes on beside the rest, the
// display's opening and the flashes, until the first tune is chosen.
void start_up(Veldrane& v) {
    platform_begin_work(prepare_sid, &v.sid_player);
    build_issue_content(v.content, issue_pages, music_credits);
    init_loaded_page(v.page);
    prepare_page_layouts(v.page, v.content.tables);  // every later load is a copy
    load_page(v.page, v.content.tables, v.content.menu.opening_slot);
    record_sid_tunes(v.sid);
    prepare_skins(v.skins);
    build_font(v.font, asset_font_image, asset_font_image_size, asset_font_palette, asset_font_palette_size);
    BuiltinDataStream stream = builtin_data_stream();
    read_cursor_pattern(stream, v.cursors);  // the cursor comes first in the stream
    v.timing.wheel_now = v.timing.wheel_prev = 0.0;
    read_button_table(stream, v.buttons);
    reset_bars(v.music);
    record_xm_modules(v.music);
}

// The music stopped and freed, then the display closed.
void shut_down(Veldrane& v) {
    platform_finish_work();   // a run cut short before its first tune
    stop_tune(v.sid_player);  // only plays here when a signal cut the intro short
    xm_stop(v.xm);
    xm_free(v.xm);
    display_close();
}

namespace {

// A phase's turn in a step: true once it has left the host something (a
// frame, a pause or the end) or needs the host's next input, false when it
// moved on to another phase, whose turn follows in the same step.
using PhaseStep = bool (*)(Veldrane& v, StepResult& out);
// What a phase's presented frame does after its present, at the top of the next step.
using FrameEnd = void (*)(Veldrane& v);

bool show(Veldrane& v, StepResult& out, const uint8_t* kept_rows, int pause_ms) {
    out.frame = v.fb.pixels;
    out.kept_rows = kept_rows;
    out.pause_ms = pause_ms;
    v.run.shown_by = v.run.phase;
    v.run.frame_to_end = 1;
    ++v.frames_shown;
    return true;
}

bool go_to(Veldrane& v, Phase phase) {
    v.run.phase = phase;
    v.run.part = 0;
    return false;
}

bool start_up_step(Veldrane& v, StepResult&) {
    start_up(v);
    display_set_close_exits(0);
    display_configure(0, issue_cover.display_question, 0, 1);
    if (!display_open(issue_cover.display_title, SCREEN_WIDTH, SCREEN_HEIGHT)) {
        // The run ends at once, without waiting for the SID emulation's
        // set-up: the host ends the process, or veldrane_destroy waits for
        // the work before it frees the state.
        v.run.exit_code = -1;
        return go_to(v, Phase::ended);
    }
    platform_hide_pointer();
    prepare_intro_font(v.intro.font, asset_intro_font, asset_intro_font_size, asset_intro_font_palette,
                       asset_intro_font_palette_size);
    // The step ends here, with nothing to show: the release wait reads the
    // next step's input, which holds what the host saw as the display opened.
    go_to(v, Phase::release_wait);
    return true;
}

// Escape or the left button held while the display opens: black until both are up.
bool release_wait_step(Veldrane& v, StepResult& out) {
    if (!(key_active(v.polled, VK_ESCAPE) || display_mouse_left(v.polled) == 1) || terminated())
        return go_to(v, Phase::opening_flashes);
    clear_framebuffer(v.fb, 0);
    return show(v, out, nullptr, 0);
}

constexpr int OPENING_FLASHES[] = {10, 10, 2};
constexpr int CLOSING_FLASHES[] = {10, 10, 2, 10, 2, 2};

void start_first_tune(Veldrane& v) {
    seed_random(v.random, seconds_clock());
    v.intro.scroller.scroll_pause_until = seconds_clock();
    int tune = static_cast<int>(std::floor(random_unit(v.random) * 12.0)) + 1;
    tune = tune < 1 ? 1 : tune > 12 ? 12 : tune;
    v.current_tune = static_cast<uint32_t>(tune);
    platform_finish_work();  // the emulation is ready
    select_tune(v.sid_player, v.sid, tune);
}

// One black frame and 150 ms, then the three flashes.
bool opening_step(Veldrane& v, StepResult& out) {
    RunState& r = v.run;
    if (r.part == 0) {
        clear_framebuffer(v.fb, 0);
        r.part = 1;
        return show(v, out, nullptr, 150);
    }
    if (transition_frame(v, r.transition)) return show(v, out, nullptr, 1);
    if (terminated()) return go_to(v, Phase::shut_down);  // no tune for a run that is ending
    start_first_tune(v);
    return go_to(v, Phase::intro);
}

void opening_frame_end(Veldrane& v) {
    if (v.run.part != 1) return;               // a flash: nothing after its present
    init_star_field(v.intro.stars, v.random);  // before seeding: the same field on every run
    begin_flashes(v.run.transition, OPENING_FLASHES, 3);
    v.run.part = 2;
}

void handle_tune_keys(Veldrane& v) {
    for (int n = 1; n <= 12; ++n) {
        // Every key is queried every frame; the highest new press decides.
        if (key_newly_pressed(v.polled, VK_F1 + n - 1) && v.current_tune != static_cast<uint32_t>(n)) {
            select_tune(v.sid_player, v.sid, n);
            v.current_tune = static_cast<uint32_t>(n);
        }
    }
}

bool intro_step(Veldrane& v, StepResult& out) {
    if (key_newly_pressed(v.polled, VK_ESCAPE) || display_mouse_left(v.polled) != 0 || terminated())
        return go_to(v, terminated() ? Phase::shut_down : Phase::closing_flashes);
    Timing& t = v.timing;
    t.intro_frame_start = seconds_clock();
    handle_tune_keys(v);
    draw_intro_bars(v.fb, t.intro_phase, v.intro.background_under_bars);
    update_intro_tables(v.intro.tables, t.intro_phase);
    draw_star_field(v.fb, v.intro.stars, t.intro_step);
    draw_intro_info(v.fb, v.intro, v.content.texts.intro_info_lines);
    draw_intro_scroller(v.fb, v.intro, v.content.texts.intro_scroll_text, t.intro_step, seconds_clock());
    return show(v, out, nullptr, 1);
}

// The frame's length, after its 1 ms pause, in the intro's two time units.
void intro_frame_end(Veldrane& v) {
    Timing& t = v.timing;
    v.intro.background_under_bars = true;
    t.intro_step = (seconds_clock() - t.intro_frame_start) * 250.0;
    t.intro_phase += (seconds_clock() - t.intro_frame_start) * 50.0;
}

// The SID tune stops, six flashes, 10 ms, then XM tune 1 and the reader's picture.
bool closing_step(Veldrane& v, StepResult& out) {
    RunState& r = v.run;
    if (r.part == 0) {
        stop_tune(v.sid_player);
        begin_flashes(r.transition, CLOSING_FLASHES, 6);
        r.part = 1;
    }
    if (r.part == 1) {
        if (transition_frame(v, r.transition)) return show(v, out, nullptr, 1);
        if (terminated()) return go_to(v, Phase::shut_down);  // no song for a run that is ending
        r.part = 2;
        out.pause_ms = 10;
        return true;
    }
    start_song(v.music, v.xm, 1);
    clear_framebuffer(v.fb, 0);
    convert_skin_region(v.skins, 0, 0, 799, 599, 0, 0);
    return go_to(v, Phase::reader);
}

// The reader frame's parts: a new frame, or the rest of one whose buttons or
// menu asked for a page change.
enum : int { READER_NEW_FRAME, READER_AFTER_BUTTONS_CHANGE, READER_AFTER_MENU_CHANGE };

bool start_page_change(Veldrane& v) {
    v.page_change.asked = 0;
    v.run.reader_resume = v.page_change.next_button != 0 ? READER_AFTER_BUTTONS_CHANGE : READER_AFTER_MENU_CHANGE;
    begin_wipe_out(v.run.transition);
    return go_to(v, Phase::wipe_out);
}

bool reader_step(Veldrane& v, StepResult& out) {
    const int part = v.run.part;
    v.run.part = READER_NEW_FRAME;
    if (part == READER_NEW_FRAME) {
        if (key_newly_pressed(v.polled, VK_ESCAPE) || v.quit_requested != 0 || terminated())
            return go_to(v, Phase::shut_down);
        v.timing.frame_start = seconds_clock();
        scroll_lines_by_keys(v);
        scroll_lines_by_wheel(v);
        handle_buttons(v);
    } else if (part == READER_AFTER_BUTTONS_CHANGE) {
        finish_buttons_after_page_change(v);
    }
    if (part != READER_AFTER_MENU_CHANGE) {
        if (v.page_change.asked) return start_page_change(v);
        handle_menu_click(v);
        if (v.page_change.asked) return start_page_change(v);
    }
    draw_reader_frame(v);
    return show(v, out, v.reader_rows.kept, 1);
}

// After the present: the mouse for the next frame, Page Up/Down, Home, End,
// then the frame's length after its 1 ms pause.
void reader_frame_end(Veldrane& v) {
    poll_reader_input(v);
    v.timing.anim_clock += (seconds_clock() - v.timing.frame_start) * 250.0;
}

bool wipe_out_step(Veldrane& v, StepResult& out) {
    if (transition_frame(v, v.run.transition)) return show(v, out, nullptr, 1);
    load_page(v.page, v.content.tables, v.page_change.slot);
    begin_wipe_in(v.run.transition);
    return go_to(v, Phase::wipe_in);
}

bool wipe_in_step(Veldrane& v, StepResult& out) {
    if (transition_frame(v, v.run.transition)) return show(v, out, nullptr, 1);
    go_to(v, Phase::reader);
    v.run.part = v.run.reader_resume;  // the frame that asked for the change goes on
    return false;
}

void wipe_frame_end(Veldrane& v) { end_transition_frame(v, v.run.transition); }

bool shut_down_step(Veldrane& v, StepResult&) {
    shut_down(v);
    v.run.exit_code = 0;
    return go_to(v, Phase::ended);
}

bool ended_step(Veldrane& v, StepResult& out) {
    out.ended = true;
    out.exit_code = v.run.exit_code;
    return true;
}

void nothing_after_present(Veldrane&) {}

struct PhaseSteps {
    PhaseStep step;
    FrameEnd frame_end;
};

// In the order of Phase.
constexpr PhaseSteps PHASES[] = {
    {start_up_step, nothing_after_present},  {release_wait_step, nothing_after_present},
    {opening_step, opening_frame_end},       {intro_step, intro_frame_end},
    {closing_step, nothing_after_present},   {reader_step, reader_frame_end},
    {wipe_out_step, wipe_frame_end},         {wipe_in_step, wipe_frame_end},
    {shut_down_step, nothing_after_present}, {ended_step, nothing_after_present},
};
static_assert(std::size(PHASES) == static_cast<std::size_t>(Phase::ended) + 1);

const PhaseSteps& steps_of(Phase phase) { return PHASES[static_cast<int>(phase)]; }

}  // namespace

// A held arrow key moves the text 6 pixels per frame on the 12-pixel line pitch.
void scroll_lines_by_keys(Veldrane& v) {
    LoadedPage& p = v.page;
    const int last_top = p.line_count - VISIBLE_LINES;
    const bool down = key_active(v.polled, VK_DOWN);
    if (p.top_line < last_top && down) {
        p.scroll_offset -= 6;
        if (p.scroll_offset <= 0) {
            p.top_line += 1;
            if (p.top_line >= last_top) p.top_line = last_top;
            p.scroll_offset += 12;
        }
    }
    const bool up = key_active(v.polled, VK_UP);
    if (p.top_line > 0 && up) {
        p.scroll_offset += 6;
        if (p.scroll_offset >= 11) {
            p.top_line -= 1;
            if (p.top_line < 0) p.top_line = 0;
            p.scroll_offset -= 12;
        }
    }
}

// One wheel step scrolls 4 lines; the view offset stays as it is.
void scroll_lines_by_wheel(Veldrane& v) {
    Timing& t = v.timing;
    LoadedPage& p = v.page;
    const int last_top = p.line_count - VISIBLE_LINES;
    t.wheel_prev = t.wheel_now;
    t.wheel_now = display_wheel(v.polled);
    if (t.wheel_now < t.wheel_prev && p.top_line < last_top) {
        p.top_line += static_cast<int>(std::floor((t.wheel_prev - t.wheel_now) * 4.0));
        if (p.top_line >= last_top) p.top_line = last_top;
    }
    if (t.wheel_now > t.wheel_prev && p.top_line > 0) {
        p.top_line -= static_cast<int>(std::floor((t.wheel_now - t.wheel_prev) * 4.0));
        if (p.top_line < 0) p.top_line = 0;
    }
}

void end_shown_frame(Veldrane& v) {
    if (!v.run.frame_to_end) return;
    v.run.frame_to_end = 0;
    steps_of(v.run.shown_by).frame_end(v);
}

StepResult veldrane_step(Veldrane& v, const FrameInput& input) {
    take_input(v.polled, input);
    end_shown_frame(v);
    StepResult out;
    while (!steps_of(v.run.phase).step(v, out)) {}
    return out;
}

int veldrane_intro_tune(const Veldrane& v) {
    return v.run.phase == Phase::intro ? static_cast<int>(v.current_tune) : 0;
}

int veldrane_next_skin_key(const Veldrane& v) {
    const auto shown = &skin_look(v.input.active_skin) - skin_looks;
    return skin_looks[(shown + 1) % SKIN_COUNT].f_key;
}

Veldrane* veldrane_create() { return new Veldrane; }

// A run without a display ends before the SID emulation's set-up does, and
// that work writes into the state until it returns.
void veldrane_destroy(Veldrane* v) {
    platform_finish_work();
    delete v;
}
