// The display host's one pass: each converter of the table over a whole
// frame, and the even enlargement to 1.8 x (1920 x 1080 full screen) and to
// 2 x, each in frame copies.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "display/even_scaling.h"
#include "frame_copy.h"
#include "support/converter_bytes.h"

namespace {

const RowConverter converters[] = {convert_copy32, convert_swap32, convert_pack24, convert_pack24_swapped,
                                   convert_rgb565, convert_bgr565, convert_rgb555, convert_bgr555};

std::unique_ptr<Framebuffer> test_frame() {
    auto fb = std::make_unique<Framebuffer>();
    for (int i = 0; i < SCREEN_PIXELS; ++i) fb->pixels[i] = static_cast<uint32_t>(i) * 2654435761u & 0xFFFFFFu;
    return fb;
}

void BM_ConvertFrame(benchmark::State& state) {
    const RowConverter convert = converters[state.range(0)];
    auto fb = test_frame();
    std::vector<uint8_t> target(SCREEN_PIXELS * 4);
    const int pitch = SCREEN_WIDTH * converter_bytes_per_pixel(convert);
    run_in_copies(state, [&] {
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            convert(fb->pixels + y * SCREEN_WIDTH, target.data() + y * pitch, SCREEN_WIDTH);
        benchmark::DoNotOptimize(target.data());
    });
}
BENCHMARK(BM_ConvertFrame)->DenseRange(0, 7)->ArgName("table_row");

// Arguments: the picture's width on screen, and 1 for a 16-bit (5-6-5) target.
// Every row is written each time (nothing is compared); output_copies is the
// time in plain copies of the picture written.
void BM_EvenPicture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = w * 3 / 4;
    const RowConverter convert = state.range(1) ? convert_rgb565 : convert_copy32;
    auto fb = test_frame();
    PictureScaler scaler;
    prepare_scaler(scaler, SCREEN_WIDTH, SCREEN_HEIGHT, w, h);
    const int pitch = w * converter_bytes_per_pixel(convert);
    std::vector<uint8_t> target(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h));
    run_in_copies(
        state,
        [&] {
            scale_picture(scaler, fb->pixels, target.data(), pitch, convert);
            benchmark::DoNotOptimize(target.data());
        },
        target.size());
}
BENCHMARK(BM_EvenPicture)->Args({1440, 0})->Args({1600, 0})->Args({1440, 1})->ArgNames({"width", "rgb565"});

}  // namespace
