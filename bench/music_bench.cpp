// Render speed of the XM player on the embedded modules, in times real time
// (the "x_realtime" counter), and the per-frame cost of the note bars and the
// song scroller. The SID replay's speed is in music_sid_bench.cpp.
#include <benchmark/benchmark.h>

#include <libopenmpt/libopenmpt.h>

#include <memory>
#include <vector>

#include "base/assets.h"
#include "app/veldrane.h"
#include "null/null_host.h"
#include "support/run_steps.h"

namespace {

const unsigned char* const xm_images[] = {asset_xm_1, asset_xm_2, asset_xm_3, asset_xm_4};
const std::size_t* const xm_sizes[] = {&asset_xm_1_size, &asset_xm_2_size, &asset_xm_3_size, &asset_xm_4_size};

// Blocks of 884 frames at 44100 Hz stereo, as the stream's fill mixes them.
void BM_XmRender(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    openmpt_module* m =
        openmpt_module_create_from_memory2(xm_images[n - 1], *xm_sizes[n - 1], openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (m == nullptr) return state.SkipWithError("module missing");
    openmpt_module_set_repeat_count(m, -1);
    std::vector<int16_t> block(884 * 2);
    double frames = 0;
    for (auto _ : state) {
        frames += double(openmpt_module_read_interleaved_stereo(m, 44100, 884, block.data()));
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
    openmpt_module_destroy(m);
}
BENCHMARK(BM_XmRender)->DenseRange(1, 4);

// The reader frame's music steps with song 1 playing on the null host's output.
void BM_SpectrumAndScroller(benchmark::State& state) {
    auto v = std::make_unique<Veldrane>();
    start_up(*v);
    start_song(v->music, v->xm, 1);
    for (auto _ : state) {
        spectrum_frame(v->fb, v->music, v->xm, v->input.active_skin);
        const std::string_view text = song_scroll_text(v->music, v->content.texts);
        draw_song_scroller(v->fb, v->font, v->music, text, v->input.active_skin);
        advance_song_scroller(v->music, text);
        benchmark::DoNotOptimize(v->fb.pixels);
    }
    shut_down(*v);
}
BENCHMARK(BM_SpectrumAndScroller);

}  // namespace
