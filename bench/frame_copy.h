#pragma once
// The yardstick of every frame benchmark: one plain copy of an 800 x 600
// frame, timed right after the work it is compared with so that both see
// the same machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render/framebuffer.h"

inline double frame_copy_ns() {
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

// One plain copy of `bytes` (a picture of the size some work writes), timed
// the same way.
inline double copy_ns(std::size_t bytes) {
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    const int reps = 100;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) {
        from[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / reps;
}

// Runs `frame` for every iteration and sets the frame_copies counter: its
// time in frame copies. With `output_bytes`, also output_copies: its time in
// copies of a picture that size, the least any work writing it can cost.
template <typename Frame>
void run_in_copies(benchmark::State& state, Frame&& frame, std::size_t output_bytes = 0) {
    long frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(frames);
    state.counters["frame_copies"] = ns / frame_copy_ns();
    if (output_bytes > 0) state.counters["output_copies"] = ns / copy_ns(output_bytes);
}
