// One whole intro frame beside a plain copy of one frame, in the same run:
// the frame should cost no more than a few copies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "base/assets.h"
#include "content/issue_content.h"
#include "intro/intro.h"

namespace {

struct IntroScene {
    Framebuffer fb;
    Intro intro;
    Random random;
    IssueContent content;
    std::string dense_text;  // letters all the way: 28 full glyphs in the window
};

std::unique_ptr<IntroScene> make_scene() {
    auto s = std::make_unique<IntroScene>();
    build_issue_content(s->content, issue_pages, music_credits);
    prepare_intro_font(s->intro.font, asset_intro_font, asset_intro_font_size, asset_intro_font_palette,
                       asset_intro_font_palette_size);
    init_star_field(s->intro.stars, s->random);
    for (int i = 0; i < 8; ++i) s->dense_text += "WELCOME TO VELDRANE ISSUE FORTY ONE ";
    return s;
}

// The frame's drawing steps in the loop's order, at 60 frames a second.
void intro_frame_steps(IntroScene& s, const std::string& scroll_text, double& phase, double& now) {
    const double step = 250.0 / 60.0;
    draw_intro_bars(s.fb, phase);
    update_intro_tables(s.intro.tables, phase);
    draw_star_field(s.fb, s.intro.stars, step);
    draw_intro_info(s.fb, s.intro, s.content.texts.intro_info_lines);
    draw_intro_scroller(s.fb, s.intro, scroll_text, step, now);
    paint_intro_background(s.fb);
    phase += 50.0 / 60.0;
    now += 1.0 / 60.0;
}

// One frame's copy, timed right after the frames so both see the same machine.
double frame_copy_ns() {
    static auto from = std::make_unique<Framebuffer>();
    static auto to = std::make_unique<Framebuffer>();
    const int reps = 300;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        from->pixels[i] = static_cast<uint32_t>(i);
        std::memcpy(to->pixels, from->pixels, sizeof from->pixels);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / reps;
}

void BM_IntroFrame(benchmark::State& state) {
    auto s = make_scene();
    const bool dense = state.range(0) != 0;
    const std::string& text = dense ? s->dense_text : s->content.texts.intro_scroll_text;
    double phase = 0.0, now = 0.0;
    long frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        intro_frame_steps(*s, text, phase, now);
        benchmark::DoNotOptimize(s->fb.pixels);
        benchmark::ClobberMemory();
        ++frames;
    }
    const double frame_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
                            static_cast<double>(frames);
    state.counters["frame_copies"] = frame_ns / frame_copy_ns();
}
BENCHMARK(BM_IntroFrame)->Arg(0)->Arg(1)->ArgName("dense_scroller");

void BM_IntroTablesOnly(benchmark::State& state) {
    auto tables = std::make_unique<IntroTables>();
    double phase = 0.0;
    for (auto _ : state) {
        update_intro_tables(*tables, phase);
        benchmark::DoNotOptimize(tables->scroll_wave_y);
        phase += 50.0 / 60.0;
    }
}
BENCHMARK(BM_IntroTablesOnly);

void BM_FrameCopy(benchmark::State& state) {
    auto from = std::make_unique<Framebuffer>();
    auto to = std::make_unique<Framebuffer>();
    for (auto _ : state) {
        std::memcpy(to->pixels, from->pixels, sizeof from->pixels);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

}  // namespace
