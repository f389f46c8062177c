// The SID replay on libsidplayfp with reSIDfp. The emulation runs the tune on
// the C64's own interrupt timing (a VBI tune's play routine about 50.1 times a
// second), so a block of 882 samples holds about one play call, not exactly one.
#include "intro/sid_player.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <chrono>

#include "base/platform.h"

struct SidEngine {
    ReSIDfpBuilder builder{"veldrane"};
    sidplayfp emulator;  // after the builder: it lets go of the builder's chips first
    std::unique_ptr<SidTune> tune;
    short samples[SID_BUFFER_FRAMES] = {};  // used by one thread at a time: sid_play, then the refill
};

void SidEngineDeleter::operator()(SidEngine* engine) const { delete engine; }

namespace {

SidEngine& engine_of(SidPlayer& p) {
    if (!p.engine) {
        p.engine.reset(new SidEngine);
        p.engine->builder.create(p.engine->emulator.info().maxsids());
    }
    return *p.engine;
}

// The clock and chip the file's flags ask for; PAL and a 6581 when they say nothing.
bool configure(SidEngine& e) {
    SidConfig cfg = e.emulator.config();
    cfg.frequency = SID_RATE;
    cfg.playback = SidConfig::MONO;
    cfg.samplingMethod = SidConfig::INTERPOLATE;
    cfg.defaultC64Model = SidConfig::PAL;
    cfg.forceC64Model = false;
    cfg.defaultSidModel = SidConfig::MOS6581;
    cfg.forceSidModel = false;
    cfg.sidEmulation = &e.builder;
    cfg.powerOnDelay = 0;  // the library's default is random; a tune starts the same way every time
    return e.emulator.config(cfg);
}

bool load_tune(SidEngine& e, const uint8_t* image, int32_t size, uint8_t subtune) {
    if (image == nullptr || size <= 0) return false;
    e.tune = std::make_unique<SidTune>(image, static_cast<uint_least32_t>(size));
    if (!e.tune->getStatus()) return false;
    e.tune->selectSong(subtune + 1u);  // the library counts songs from 1
    return configure(e) && e.emulator.load(e.tune.get());
}

// Eight blocks of 1/50 s onto the output.
bool queue_buffer(SidEngine& e, int stream) {
    for (int b = 0; b < 8; ++b) {
        short* block = e.samples + b * SID_BLOCK_FRAMES;
        const uint_least32_t got = e.emulator.play(block, SID_BLOCK_FRAMES);
        for (int i = static_cast<int>(got); i < SID_BLOCK_FRAMES; ++i) block[i] = 0;
    }
    return audio_queue(stream, e.samples, SID_BUFFER_FRAMES) != 0;
}

// Refill thread: a new buffer whenever one of the two has played.
void run_refill(std::stop_token stop, SidPlayer* p) {
    SidEngine& e = *p->engine;
    while (!stop.stop_requested()) {
        if (audio_queued_frames(p->stream) <= SID_BUFFER_FRAMES && !queue_buffer(e, p->stream)) {
            p->refill_failed.store(1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// On the program's thread only: the box is modal.
void report(SidPlayer& p, const char* text) {
    if (p.reported) return;
    p.reported = 1;
    platform_message_box("Error", text);
}

void report_refill_failure(SidPlayer& p) {
    if (p.refill_failed.load()) report(p, "The audio output stopped taking sound; the tune goes on silent.");
}

}  // namespace

void sid_prepare(SidPlayer& p) { configure(engine_of(p)); }

void sid_play(SidPlayer& p, const uint8_t* image, int32_t size, uint8_t subtune) {
    sid_stop(p);
    p.reported = 0;
    p.refill_failed.store(0);
    SidEngine& e = engine_of(p);
    if (!load_tune(e, image, size, subtune)) return;  // no tune to play: silent, nothing to report
    p.stream = audio_open(SID_RATE, 1);
    if (p.stream == 0) {
        report(p, "The audio output could not be opened; the intro goes on silent.");
        return;
    }
    if (!queue_buffer(e, p.stream) || !queue_buffer(e, p.stream)) {
        report(p, "The audio output refused the sound; the intro goes on silent.");
        audio_close(p.stream);
        p.stream = 0;
        return;
    }
    p.refill = std::jthread(run_refill, &p);
}

void sid_resume(SidPlayer& p) {
    if (p.stream != 0) audio_pause(p.stream, 0);
    report_refill_failure(p);
}

void sid_stop(SidPlayer& p) {
    if (p.stream == 0) return;
    p.refill.request_stop();
    if (p.refill.joinable()) p.refill.join();
    audio_close(p.stream);
    p.stream = 0;
    p.engine->emulator.load(nullptr);  // the emulation is reset only once nothing renders
    p.engine->tune.reset();
    report_refill_failure(p);
}
