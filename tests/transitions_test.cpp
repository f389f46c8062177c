// The wipes and flashes, seen frame by frame through the scripted host.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/clock.h"
#include "app/veldrane.h"
#include "app/transitions.h"
#include "support/scripted_platform.h"
#include "support/run_steps.h"

namespace {

constexpr uint32_t PANEL = 0x335577;  // the test skins: one colour everywhere

void wipe_out(Veldrane& v) {
    Transition t;
    begin_wipe_out(t);
    scripted::run_transition(v, t);
}

void wipe_in(Veldrane& v) {
    Transition t;
    begin_wipe_in(t);
    scripted::run_transition(v, t);
}

constexpr int BANDS[] = {10};
constexpr int LINES[] = {2};

void flash_bands(Veldrane& v) {
    Transition t;
    begin_flashes(t, BANDS, 1);
    scripted::run_transition(v, t);
}

void flash_lines(Veldrane& v) {
    Transition t;
    begin_flashes(t, LINES, 1);
    scripted::run_transition(v, t);
}

// A phase of the run stepped from its start until it hands over to the next.
void run_phase(Veldrane& v, Phase phase) {
    v.run.phase = phase;
    v.run.part = 0;
    while (v.run.phase == phase) {
        scripted::step(v);
        end_shown_frame(v);
    }
}

void start_intro(Veldrane& v) { run_phase(v, Phase::opening_flashes); }
void change_to_reader(Veldrane& v) { run_phase(v, Phase::closing_flashes); }

struct Transitions : ::testing::Test {
    std::unique_ptr<Veldrane> v = std::make_unique<Veldrane>();
    std::vector<std::vector<uint32_t>> frames;  // rows 191..571 of every presented frame
    void SetUp() override {
        scripted::reset();
        start_up(*v);
        for (auto& image : v->skins.skin_image) image.assign(SCREEN_PIXELS, PANEL);
        init_loaded_page(v->page);  // an empty page: the panel shows through
        scripted::on_present([this](int, const uint32_t* pixels) {
            frames.emplace_back(pixels + 191 * SCREEN_WIDTH, pixels + 572 * SCREEN_WIDTH);
        });
    }
    static uint32_t at(const std::vector<uint32_t>& f, int x, int y) { return f[(y - 191) * SCREEN_WIDTH + x]; }
    // The black columns of row y.
    static std::vector<int> black_columns(const std::vector<uint32_t>& f, int y) {
        std::vector<int> xs;
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (at(f, x, y) == 0) xs.push_back(x);
        return xs;
    }
    // Left set: even columns 20..20 + reach; right set: odd columns 767 - reach..767.
    static std::vector<int> stripes(int reach) {
        std::vector<int> xs;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const bool left = x >= 20 && x <= 20 + reach && (x - 20) % 2 == 0;
            const bool right = x <= 767 && x >= 767 - reach && (767 - x) % 2 == 0;
            if (left || right) xs.push_back(x);
        }
        return xs;
    }
};

TEST_F(Transitions, WipesPresentSeventyFiveFramesEachWithTheirReaches) {
    wipe_out(*v);
    wipe_in(*v);
    ASSERT_EQ(frames.size(), 150u);
    for (int k = 0; k < 150; ++k) {
        const int reach = k < 75 ? 10 * k : 747 - 10 * (k - 75);
        ASSERT_EQ(black_columns(frames[k], 380), stripes(reach)) << "frame " << k << " reach " << reach;
    }
    EXPECT_EQ(black_columns(frames[0], 300), (std::vector<int>{20, 767}));
    EXPECT_EQ(black_columns(frames[149], 300), (std::vector<int>{20, 22, 24, 26, 761, 763, 765, 767}));
}

TEST_F(Transitions, StripesCoverRows192To569OrTo570BySkin) {
    for (int skin : {1, 2}) {
        frames.clear();
        v->input.active_skin = skin;
        wipe_out(*v);
        const std::vector<uint32_t>& last = frames.back();
        EXPECT_EQ(at(last, 20, 191), PANEL);
        EXPECT_EQ(at(last, 20, 192), 0u);
        EXPECT_EQ(at(last, 20, 569), 0u);
        EXPECT_EQ(at(last, 20, 570), skin == 1 ? PANEL : 0u) << "skin " << skin;
        EXPECT_EQ(at(last, 20, 571), PANEL);
    }
}

TEST_F(Transitions, WipesKeepTheAnimationClockRunning) {
    v->timing.anim_clock = 100.0;
    const double start = seconds_clock();
    wipe_out(*v);
    EXPECT_NEAR(v->timing.anim_clock - 100.0, 250.0 * (seconds_clock() - start), 1e-6);
    EXPECT_GT(v->timing.anim_clock, 100.0 + 250.0 * 75 / 60.0);
}

TEST_F(Transitions, FlashFramesAreBandsOfRandomColours) {
    struct Case {
        void (*flash)(Veldrane&);
        int band_rows;
    };
    for (const Case c : {Case{flash_bands, 10}, Case{flash_lines, 2}}) {
        std::vector<uint32_t> first;
        scripted::on_present([&](int, const uint32_t* pixels) {
            if (first.empty()) first.assign(pixels, pixels + SCREEN_PIXELS);
        });
        Random expected = v->random;
        const int frames_before = scripted::presented_frames();
        c.flash(*v);
        // The end is tested before each frame: half a second of 1/60 s presents
        // and 1 ms sleeps is 29 frames, the last one finishing after the end.
        EXPECT_EQ(scripted::presented_frames() - frames_before, 29);
        for (int y = 0; y < SCREEN_HEIGHT; y += c.band_rows) {
            uint32_t colour = 0;
            for (int shift : {16, 8, 0}) {
                const double u = random_unit(expected);
                colour |= static_cast<uint32_t>(std::floor(u * 255.0 + 0.5)) << shift;
            }
            for (int row = y; row < y + c.band_rows; ++row)
                for (int x = 0; x < SCREEN_WIDTH; x += 133)
                    ASSERT_EQ(first[static_cast<std::size_t>(row * SCREEN_WIDTH + x)], colour)
                        << c.band_rows << "-row band at " << y << ", row " << row;
        }
    }
}

// Rows per band of a presented frame: 10 or 2 for a flash, 0 for one colour.
int band_rows(const uint32_t* pixels) {
    for (int y = 1; y < SCREEN_HEIGHT; ++y)
        if (pixels[y * SCREEN_WIDTH] != pixels[0]) return y;
    return 0;
}

TEST_F(Transitions, IntroStartAndEndRunTheirFlashesInOrder) {
    struct Run {
        int rows, frames;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    scripted::on_present([&](int, const uint32_t* pixels) {
        if (v->run.phase != Phase::opening_flashes && v->run.phase != Phase::closing_flashes)
            return;  // the next phase's frame
        const int rows = band_rows(pixels);
        if (runs.empty() || runs.back().rows != rows) runs.push_back({rows, 0});
        ++runs.back().frames;
    });
    // Each flash is 29 frames of 1/60 s and 1 ms.
    start_intro(*v);
    EXPECT_EQ(runs, (std::vector<Run>{{0, 1}, {10, 58}, {2, 29}}));  // black, bands, bands, lines
    runs.clear();
    change_to_reader(*v);
    EXPECT_EQ(runs, (std::vector<Run>{{10, 58}, {2, 29}, {10, 29}, {2, 58}}));
}

// A termination request ends each of them at the next frame, and the steps
// around the flashes start no music for a run that is ending.
TEST_F(Transitions, TerminationEndsThemAtTheNextFrame) {
    struct Case {
        const char* what;
        void (*run)(Veldrane&);
    } cases[] = {
        {"wipe_out", wipe_out},       {"wipe_in", wipe_in},         {"flash_bands", flash_bands},
        {"flash_lines", flash_lines}, {"start_intro", start_intro}, {"change_to_reader", change_to_reader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted::reset();
        scripted::on_present([](int frame, const uint32_t*) {
            if (frame == 3) scripted::request_termination();
        });
        c.run(*v);
        EXPECT_EQ(scripted::presented_frames(), 3);
        EXPECT_EQ(scripted::streams_opened(), 0);
    }
}

}  // namespace
