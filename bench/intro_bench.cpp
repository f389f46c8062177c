// One whole intro frame beside a plain copy of one frame, in the same run:
// the frame should cost no more than a few copies.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "base/assets.h"
#include "content/issue_content.h"
#include "frame_copy.h"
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
    draw_intro_bars(s.fb, phase, true);
    update_intro_tables(s.intro.tables, phase);
    draw_star_field(s.fb, s.intro.stars, step);
    draw_intro_info(s.fb, s.intro, s.content.texts.intro_info_lines);
    draw_intro_scroller(s.fb, s.intro, scroll_text, step, now);
    phase += 50.0 / 60.0;
    now += 1.0 / 60.0;
}

void BM_IntroFrame(benchmark::State& state) {
    auto s = make_scene();
    const bool dense = state.range(0) != 0;
    const std::string& text = dense ? s->dense_text : s->content.texts.intro_scroll_text;
    double phase = 0.0, now = 0.0;
    run_in_copies(state, [&] {
        intro_frame_steps(*s, text, phase, now);
        benchmark::DoNotOptimize(s->fb.pixels);
    });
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
