// One full reader frame against one plain frame copy, and the page load.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/veldrane.h"
#include "frame_copy.h"
#include "render/primitives.h"
#include "null/null_host.h"

namespace {

struct Bench {
    std::unique_ptr<Veldrane> v = std::make_unique<Veldrane>();
    int longest_slot = 1;
    Bench() {
        start_up(*v);
        convert_skin_region(v->skins, 0, 0, 799, 599, 0, 0);
        int most = 0;
        for (int slot = 1; slot < PAGE_SLOTS; ++slot) {
            load_page(v->page, v->content.tables, slot);
            if (v->page.line_count > most) {
                most = v->page.line_count;
                longest_slot = slot;
            }
        }
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The worst page the text area can show: every line 80 characters, every
// second line a rainbow band, the others plain (whole opaque cells).
void fill_worst_page(LoadedPage& p) {
    p.line_count = 400;
    for (int row = 0; row < p.line_count; ++row) {
        for (int c = 1; c < PAGE_COLUMNS; ++c) {
            const auto at = static_cast<std::size_t>(cell_index(row, c));
            p.glyph_cell[at] = static_cast<uint8_t>('A' + (row + c) % 26);
            p.colour_cell[at] = static_cast<uint8_t>(1 + (c % 30));
            p.style_cell[at] = static_cast<uint8_t>(1 + (row % 2));
        }
        p.row_line_code[static_cast<std::size_t>(row)] = row % 2 ? '8' : '0';
    }
    p.top_line = 100;
    ++p.revision;
}

// How the frames follow one another: each shown, as in the reader loop (rows
// that did not change are kept); shown while the text scrolls a line every
// frame; or never shown, so that every frame is drawn from nothing.
enum class Frames { still, scrolling, from_nothing };

void run_frames(benchmark::State& state, Veldrane& v, Frames frames) {
    v.input.mouse_x = 300;  // over a menu row: hover bar and hover cursor
    v.input.mouse_y = 90;
    LoadedPage& p = v.page;
    run_in_copies(state, [&] {
        if (frames == Frames::scrolling)
            p.top_line = p.top_line + 1 < p.line_count - VISIBLE_LINES ? p.top_line + 1 : 0;
        draw_reader_frame(v);
        if (frames != Frames::from_nothing) ++v.frames_shown;  // as the loop's present counts it
        v.timing.anim_clock += 4.0;                            // the rainbows move every frame
        benchmark::DoNotOptimize(v.fb.pixels);
    });
}

void longest_page(benchmark::State& state, Frames frames) {
    Veldrane& v = *bench().v;
    load_page(v.page, v.content.tables, bench().longest_slot);
    state.counters["lines"] = v.page.line_count;
    run_frames(state, v, frames);
}

void worst_page(benchmark::State& state, Frames frames) {
    Veldrane& v = *bench().v;
    fill_worst_page(v.page);
    run_frames(state, v, frames);
    load_page(v.page, v.content.tables, 11);
}

void BM_ReaderFrameLongestPage(benchmark::State& state) { longest_page(state, Frames::still); }
void BM_ReaderFrameWorstPage(benchmark::State& state) { worst_page(state, Frames::still); }
void BM_ReaderFrameScrollingLongestPage(benchmark::State& state) { longest_page(state, Frames::scrolling); }
void BM_ReaderFrameScrollingWorstPage(benchmark::State& state) { worst_page(state, Frames::scrolling); }
void BM_ReaderFrameFromNothingLongestPage(benchmark::State& state) { longest_page(state, Frames::from_nothing); }
void BM_ReaderFrameFromNothingWorstPage(benchmark::State& state) { worst_page(state, Frames::from_nothing); }
BENCHMARK(BM_ReaderFrameLongestPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderFrameWorstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderFrameScrollingLongestPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderFrameScrollingWorstPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderFrameFromNothingLongestPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReaderFrameFromNothingWorstPage)->Unit(benchmark::kMicrosecond);

void BM_ReaderFrameCopy(benchmark::State& state) {
    std::vector<uint32_t> from(SCREEN_PIXELS, 1), to(SCREEN_PIXELS);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), SCREEN_PIXELS * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReaderFrameCopy)->Unit(benchmark::kMicrosecond);

void BM_LoadLongestPage(benchmark::State& state) {
    Veldrane& v = *bench().v;
    run_in_copies(state, [&] {
        load_page(v.page, v.content.tables, bench().longest_slot);
        benchmark::DoNotOptimize(v.page.line_count);
    });
    state.counters["lines"] = v.page.line_count;
}
BENCHMARK(BM_LoadLongestPage)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The page text alone, on the worst page: the part the glyph drawing decides.
void BM_PageTextWorstPage(benchmark::State& state) {
    Veldrane& v = *bench().v;
    fill_worst_page(v.page);
    for (auto _ : state) {
        draw_page_text(v.fb, v.font, v.page, v.input.active_skin, v.page.top_line);
        benchmark::DoNotOptimize(v.fb.pixels);
    }
    load_page(v.page, v.content.tables, 11);
}
BENCHMARK(BM_PageTextWorstPage)->Unit(benchmark::kMicrosecond);

}  // namespace
