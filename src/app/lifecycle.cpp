// The run: start-up, the release wait, the intro loop, the change to the
// reader, the reader loop and the shutdown, in this order and once each.
#include <cmath>
#include <memory>

#include "base/assets.h"
#include "base/platform.h"
#include "app/veldrane.h"
#include "app/transitions.h"

static bool terminated() { return platform_termination_requested(); }

static void prepare_sid(void* player) { sid_prepare(*static_cast<SidPlayer*>(player)); }

// Everything is built before the display opens; nothing is drawn yet. The
// SID emulation's set-up, the slowest step, goes on beside the rest, the
// display's opening and the flashes, until the first tune is chosen.
void start_up(Veldrane& v) {
    platform_begin_work(prepare_sid, &v.sid_player);
    build_issue_content(v.content, issue_pages, music_credits);
    init_loaded_page(v.page);
    prepare_page_layouts(v.page, v.content.tables);  // every later load is a copy
    load_page(v.page, v.content.tables, 11);         // the reader opens on the editorial
    record_sid_tunes(v.sid);
    prepare_skins(v.skins, {asset_skin_grunge, asset_skin_grunge_size}, {asset_skin_carbon, asset_skin_carbon_size});
    build_font(v.font, asset_font_image, asset_font_image_size, asset_font_palette, asset_font_palette_size);
    BuiltinDataStream stream = builtin_data_stream();
    read_cursor_pattern(stream, v.cursors);  // the cursor comes first in the stream
    set_bar_colours(v.music);
    v.timing.wheel_now = v.timing.wheel_prev = 0.0;
    read_button_table(stream, v.buttons);
    reset_bars(v.music);
    record_xm_modules(v.music);
}

void present(Veldrane& v, const uint8_t* kept_rows) {
    display_present(v.fb.pixels, kept_rows);
    ++v.frames_shown;
}

// Escape or the left button held while the display opens: black until both are up.
void escape_release_wait(Veldrane& v) {
    while ((key_active(VK_ESCAPE) || display_mouse_left() == 1) && !terminated()) {
        clear_framebuffer(v.fb, 0);
        present(v);
    }
}

void start_intro(Veldrane& v) {
    clear_framebuffer(v.fb, 0);
    present(v);
    init_star_field(v.intro.stars, v.random);  // before seeding: the same field on every run
    platform_sleep_ms(150);
    flash_bands(v);
    flash_bands(v);
    flash_lines(v);
    if (terminated()) return;  // no tune for a run that is ending
    seed_random(v.random, seconds_clock());
    v.intro.scroller.scroll_pause_until = seconds_clock();
    int tune = static_cast<int>(std::floor(random_unit(v.random) * 12.0)) + 1;
    tune = tune < 1 ? 1 : tune > 12 ? 12 : tune;
    v.current_tune = static_cast<uint32_t>(tune);
    platform_finish_work();  // the emulation is ready
    select_tune(v.sid_player, v.sid, tune);
}

static void handle_tune_keys(Veldrane& v) {
    for (int n = 1; n <= 12; ++n) {
        // Every key is queried every frame; the highest new press decides.
        if (key_newly_pressed(VK_F1 + n - 1) && v.current_tune != static_cast<uint32_t>(n)) {
            select_tune(v.sid_player, v.sid, n);
            v.current_tune = static_cast<uint32_t>(n);
        }
    }
}

void intro_frame(Veldrane& v) {
    Timing& t = v.timing;
    t.intro_frame_start = seconds_clock();
    handle_tune_keys(v);
    draw_intro_bars(v.fb, t.intro_phase, v.intro.background_under_bars);
    update_intro_tables(v.intro.tables, t.intro_phase);
    draw_star_field(v.fb, v.intro.stars, t.intro_step);
    draw_intro_info(v.fb, v.intro, v.content.texts.intro_info_lines);
    draw_intro_scroller(v.fb, v.intro, v.content.texts.intro_scroll_text, t.intro_step, seconds_clock());
    present(v);
    v.intro.background_under_bars = true;
    platform_sleep_ms(1);
    t.intro_step = (seconds_clock() - t.intro_frame_start) * 250.0;
    t.intro_phase += (seconds_clock() - t.intro_frame_start) * 50.0;
}

void run_intro(Veldrane& v) {
    while (!key_newly_pressed(VK_ESCAPE) && display_mouse_left() == 0 && !terminated()) intro_frame(v);
}

void change_to_reader(Veldrane& v) {
    stop_tune(v.sid_player);
    flash_bands(v);
    flash_bands(v);
    flash_lines(v);
    flash_bands(v);
    flash_lines(v);
    flash_lines(v);
    if (terminated()) return;  // no song for a run that is ending
    platform_sleep_ms(10);
    start_song(v.music, v.xm, 1);
    clear_framebuffer(v.fb, 0);
    convert_skin_region(v.skins, 0, 0, 799, 599, 0, 0);
}

// A held arrow key moves the text 6 pixels per frame on the 12-pixel line pitch.
void scroll_lines_by_keys(Veldrane& v) {
    LoadedPage& p = v.page;
    const int last_top = p.line_count - VISIBLE_LINES;
    const bool down = key_active(VK_DOWN);
    if (p.top_line < last_top && down) {
        p.scroll_offset -= 6;
        if (p.scroll_offset <= 0) {
            p.top_line += 1;
            if (p.top_line >= last_top) p.top_line = last_top;
            p.scroll_offset += 12;
        }
    }
    const bool up = key_active(VK_UP);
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
    t.wheel_now = display_wheel();
    if (t.wheel_now < t.wheel_prev && p.top_line < last_top) {
        p.top_line += static_cast<int>(std::floor((t.wheel_prev - t.wheel_now) * 4.0));
        if (p.top_line >= last_top) p.top_line = last_top;
    }
    if (t.wheel_now > t.wheel_prev && p.top_line > 0) {
        p.top_line -= static_cast<int>(std::floor((t.wheel_now - t.wheel_prev) * 4.0));
        if (p.top_line < 0) p.top_line = 0;
    }
}

void reader_frame(Veldrane& v) {
    v.timing.frame_start = seconds_clock();
    scroll_lines_by_keys(v);
    scroll_lines_by_wheel(v);
    handle_buttons(v);
    handle_menu_click(v);
    draw_reader_frame(v);
    present(v, v.reader_rows.kept);
    poll_reader_input(v);
    platform_sleep_ms(1);
    v.timing.anim_clock += (seconds_clock() - v.timing.frame_start) * 250.0;
}

void run_reader(Veldrane& v) {
    while (!key_newly_pressed(VK_ESCAPE) && v.quit_requested == 0 && !terminated()) reader_frame(v);
}

void shut_down(Veldrane& v) {
    platform_finish_work();   // a run cut short before its first tune
    stop_tune(v.sid_player);  // only plays here when a signal cut the intro short
    xm_stop(v.xm);
    xm_free(v.xm);
    display_close();
}

int run_veldrane() {
    auto v = std::make_unique<Veldrane>();
    return run_veldrane(*v);
}

int run_veldrane(Veldrane& v) {
    start_up(v);
    display_set_close_exits(0);
    display_configure(0, "VELDRANE PREVIEW\rFULL SCREEN?", 0, 1);
    if (!display_open("CODED BY QUARRELINE :-)", SCREEN_WIDTH, SCREEN_HEIGHT)) {
        platform_finish_work();
        return -1;
    }
    platform_hide_pointer();
    prepare_intro_font(v.intro.font, asset_intro_font, asset_intro_font_size, asset_intro_font_palette,
                       asset_intro_font_palette_size);
    escape_release_wait(v);
    start_intro(v);
    run_intro(v);
    if (!terminated()) {
        change_to_reader(v);
        run_reader(v);
    }
    shut_down(v);
    return 0;
}
