// Render speed of the SID replay on the twelve embedded tunes, in times real
// time (the "x_realtime" counter). Apart from the program's headers: the
// library's tune class and the tune table share a name.
#include <benchmark/benchmark.h>

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <vector>

#include "base/assets.h"

namespace {

const unsigned char* const sid_images[] = {asset_sid_1, asset_sid_2,  asset_sid_3,  asset_sid_4,
                                           asset_sid_5, asset_sid_6,  asset_sid_7,  asset_sid_8,
                                           asset_sid_9, asset_sid_10, asset_sid_11, asset_sid_12};
const std::size_t* const sid_sizes[] = {&asset_sid_1_size, &asset_sid_2_size,  &asset_sid_3_size,  &asset_sid_4_size,
                                        &asset_sid_5_size, &asset_sid_6_size,  &asset_sid_7_size,  &asset_sid_8_size,
                                        &asset_sid_9_size, &asset_sid_10_size, &asset_sid_11_size, &asset_sid_12_size};

// Eight blocks of 882 mono samples per iteration, with the
// replay's settings: reSIDfp, 44100 Hz mono, interpolation.
void BM_SidRender(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    sidplayfp engine;
    ReSIDfpBuilder builder("bench");
    builder.create(engine.info().maxsids());
    SidTune tune(sid_images[n - 1], static_cast<uint_least32_t>(*sid_sizes[n - 1]));
    if (!tune.getStatus()) return state.SkipWithError("tune missing");
    tune.selectSong(1);
    SidConfig cfg = engine.config();
    cfg.frequency = 44100;
    cfg.playback = SidConfig::MONO;
    cfg.samplingMethod = SidConfig::INTERPOLATE;
    cfg.defaultC64Model = SidConfig::PAL;
    cfg.defaultSidModel = SidConfig::MOS6581;
    cfg.sidEmulation = &builder;
    if (!engine.config(cfg) || !engine.load(&tune)) return state.SkipWithError("engine");
    std::vector<short> buffer(7056);
    double samples = 0;
    for (auto _ : state) {
        for (int b = 0; b < 8; ++b) samples += double(engine.play(buffer.data() + 882 * b, 882));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(samples / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SidRender)->DenseRange(1, 12);

}  // namespace
