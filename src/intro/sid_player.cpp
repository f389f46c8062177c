// The SID replay on libsidplayfp with reSIDfp. The emulation runs the tune on
// the C64's own interrupt timing (a VBI tune's play routine about 50.1 times a
// second), so 882 samples hold about one play call, not exactly one.
#include "base/sid_player.h"

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include "base/platform.h"

struct SidEngine {
    ReSIDfpBuilder builder{"veldrane"};
    sidplayfp emulator;  // after the builder: it lets go of the builder's chips first
    std::unique_ptr<SidTune> tune;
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

// The stream's fill, on the host's audio thread: the emulation runs as far
// as the host asks.
void render(void* source, int16_t* samples, int frames) {
    SidEngine& e = *static_cast<SidEngine*>(source);
    const uint_least32_t got = e.emulator.play(samples, static_cast<uint_least32_t>(frames));
    for (int i = static_cast<int>(got); i < frames; ++i) samples[i] = 0;
}

// On the program's thread only: the box is modal.
void report(SidPlayer& p, const char* text) {
    if (p.reported) return;
    p.reported = 1;
    platform_message_box("Error", text);
}

}  // namespace

void sid_prepare(SidPlayer& p) { configure(engine_of(p)); }

void sid_play(SidPlayer& p, const uint8_t* image, int32_t size, uint8_t subtune) {
    sid_stop(p);
    p.reported = 0;
    SidEngine& e = engine_of(p);
    if (!load_tune(e, image, size, subtune)) return;  // no tune to play: silent, nothing to report
    p.stream = audio_open(SID_RATE, 1, render, &e);
    if (p.stream == 0) report(p, "The audio output could not be opened; the intro goes on silent.");
}

void sid_resume(SidPlayer& p) {
    if (p.stream != 0) audio_pause(p.stream, 0);
}

void sid_stop(SidPlayer& p) {
    if (p.stream != 0) audio_close(p.stream);
    p.stream = 0;
    if (!p.engine) return;
    // Whether or not an output opened, the emulator lets go of the tune
    // before the tune goes away; it is reset only once nothing renders.
    p.engine->emulator.load(nullptr);
    p.engine->tune.reset();
}
