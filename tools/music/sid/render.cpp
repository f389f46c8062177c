// libsidplayfp, the engine the program links for its SID replay, with
// reSIDfp as a 6581 in a PAL machine, mono 16-bit at 44100 Hz.
#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include "tool_io.h"

namespace sid {
std::vector<int16_t> render_psid(const std::vector<uint8_t>& psid, double seconds, int song) {
    sidplayfp engine;
    ReSIDfpBuilder chips("veldrane render");
    chips.create(engine.info().maxsids());
    // Starting from the engine's own configuration leaves every setting not assigned below at its
    // default.
    SidConfig cfg = engine.config();
    cfg.frequency = RENDER_RATE;
    cfg.playback = SidConfig::MONO;
    cfg.samplingMethod = SidConfig::INTERPOLATE;
    cfg.defaultSidModel = SidConfig::MOS6581;
    cfg.defaultC64Model = SidConfig::PAL;
    cfg.powerOnDelay = 0;  // the library's default is random; renders must repeat exactly
    cfg.sidEmulation = &chips;
    if (!engine.config(cfg)) throw std::runtime_error(std::string("sidplayfp config: ") + engine.error());
    SidTune tune(psid.data(), static_cast<uint_least32_t>(psid.size()));
    if (!tune.getStatus()) throw std::runtime_error(std::string("sidtune: ") + tune.statusString());
    tune.selectSong(static_cast<unsigned>(song));
    if (!engine.load(&tune)) throw std::runtime_error(std::string("sidplayfp load: ") + engine.error());
    // The fraction of a sample is cut off; 0.5 seconds gives 22050 samples.
    std::vector<int16_t> out(static_cast<std::size_t>(seconds * RENDER_RATE));
    const uint_least32_t block = 4410;
    for (std::size_t at = 0; at < out.size();) {
        // The last block may be shorter: 10000 samples are asked for as 4410, 4410 and 1180.
        uint_least32_t n = static_cast<uint_least32_t>(std::min<std::size_t>(block, out.size() - at));
        // A short count is treated as an error, so a vector that is returned has been filled to
        // its end by the engine.
        if (engine.play(out.data() + at, n) != n)
            throw std::runtime_error(std::string("sidplayfp play: ") + engine.error());
        at += n;
    }
    return out;
}

SoundLevel measure_level(const std::vector<int16_t>& s) {
    SoundLevel l;
    // Zero has no logarithm, so pure digital silence gets the same -200 floor as the defaults in
    // SoundLevel.
    auto db = [](double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; };
    double sum = 0, peak = 0;
    for (int16_t v : s) {
        // Widening to double first lets -32768 become 32768 and keeps the sum of squares from
        // overflowing an integer.
        double a = std::abs(static_cast<double>(v));
        peak = std::max(peak, a);
        sum += a * a;
        if (v == 32767 || v == -32768) ++l.clipped;
    }
    if (!s.empty()) {
        // Full scale is 32768, so a peak of 16384 comes out at about -6.0 dBFS.
        l.peak_db = db(peak / 32768.0);
        l.rms_db = db(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
    }
    const std::size_t window = RENDER_RATE / 20;
    const double quiet = 32768.0 * 0.001;  // -60 dBFS
    double run = 0;
    // Windows are 2205 samples, do not overlap and start at sample 22050. A tail shorter than a
    // window is not measured, and a render under 0.55 seconds leaves the silence at 0.
    for (std::size_t at = RENDER_RATE / 2; at + window <= s.size(); at += window) {
        double w = 0;
        for (std::size_t i = at; i < at + window; ++i) w += static_cast<double>(s[i]) * s[i];
        // Each quiet window adds 0.05 seconds and a louder one resets the run, so three quiet
        // windows in a row count as 0.15. The limit is an RMS of 32.768.
        run = std::sqrt(w / window) < quiet ? run + 0.05 : 0;
        l.longest_silence = std::max(l.longest_silence, run);
    }
    return l;
}

std::string wav_bytes(const std::vector<int16_t>& s) {
    std::string out;
    // Shifting puts the low byte first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    u32(36 + bytes);
    out += "WAVEfmt ";
    // A 16-byte format body follows: PCM, one channel, sample rate, bytes per second, 2 bytes per
    // frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(RENDER_RATE);
    u32(RENDER_RATE * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    for (int16_t v : s) u16(static_cast<uint16_t>(v));
    return out;
}

}  // namespace sid
