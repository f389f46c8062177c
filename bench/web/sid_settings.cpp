// The SID emulation's settings against the sound they make
// (scripts/measure-sid-settings.sh): each of the twelve tunes rendered for a
// stretch with each setting, the time it took, and how far its sound is from
// that of the replay's own setting (reSIDfp, interpolation): the level of the
// sample-by-sample difference, and the largest difference of the level in
// any third of an octave from 40 Hz to 16 kHz over the whole stretch (what
// an ear compares; a setting that only shifts the phase differs little there).
//
//     sid_settings SECONDS TUNE.sid...
#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/builders/resid.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Setting {
    const char* name;
    bool classic_resid;  // reSID instead of reSIDfp
    SidConfig::sampling_method_t method;
    bool fast;  // reSID's fast sampling; reSIDfp has none
};

const Setting settings[] = {
    {"reSIDfp interpolate (the replay's)", false, SidConfig::INTERPOLATE, false},
    {"reSIDfp resample", false, SidConfig::RESAMPLE_INTERPOLATE, false},
    {"reSID interpolate", true, SidConfig::INTERPOLATE, false},
    {"reSID interpolate, fast", true, SidConfig::INTERPOLATE, true},
    {"reSID resample", true, SidConfig::RESAMPLE_INTERPOLATE, false},
};

struct Rendered {
    std::vector<short> samples;
    double seconds = 0.0;  // time the rendering took
};

// The replay's other settings: 44100 Hz mono, PAL and a 6581 unless the file says otherwise.
Rendered render(const std::vector<unsigned char>& image, const Setting& s, int seconds) {
    Rendered out;
    sidplayfp engine;
    std::unique_ptr<sidbuilder> builder;
    if (s.classic_resid) builder = std::make_unique<ReSIDBuilder>("settings");
    else builder = std::make_unique<ReSIDfpBuilder>("settings");
    if (s.classic_resid) static_cast<ReSIDBuilder*>(builder.get())->create(engine.info().maxsids());
    else static_cast<ReSIDfpBuilder*>(builder.get())->create(engine.info().maxsids());
    SidTune tune(image.data(), static_cast<uint_least32_t>(image.size()));
    if (!tune.getStatus()) return out;
    tune.selectSong(1);
    SidConfig cfg = engine.config();
    cfg.frequency = 44100;
    cfg.playback = SidConfig::MONO;
    cfg.samplingMethod = s.method;
    cfg.fastSampling = s.fast;
    cfg.defaultC64Model = SidConfig::PAL;
    cfg.defaultSidModel = SidConfig::MOS6581;
    cfg.sidEmulation = builder.get();
    cfg.powerOnDelay = 0;
    if (!engine.config(cfg) || !engine.load(&tune)) return out;
    out.samples.assign(static_cast<size_t>(44100 * seconds), 0);
    const auto start = std::chrono::steady_clock::now();
    for (size_t at = 0; at < out.samples.size(); at += 882) engine.play(out.samples.data() + at, 882);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

// Level of the difference against the reference's level, in dB (more negative: closer).
double difference_db(const std::vector<short>& reference, const std::vector<short>& other) {
    double signal = 0.0, error = 0.0;
    for (size_t i = 0; i < reference.size() && i < other.size(); ++i) {
        signal += double(reference[i]) * reference[i];
        const double d = double(reference[i]) - other[i];
        error += d * d;
    }
    if (error == 0.0) return -INFINITY;
    return 10.0 * std::log10(error / (signal > 0.0 ? signal : 1.0));
}

// In place, the length a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1.0;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

constexpr int BANDS = 27;  // thirds of an octave from 40 Hz to 16 kHz

// The power in each third-octave band over the whole stretch (Hann windows of 4096).
std::vector<double> band_powers(const std::vector<short>& samples) {
    constexpr size_t N = 4096;
    std::vector<double> bands(BANDS, 1e-9);
    std::vector<std::complex<double>> frame(N);
    for (size_t at = 0; at + N <= samples.size(); at += N / 2) {
        for (size_t i = 0; i < N; ++i)
            frame[i] = samples[at + i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(N)));
        fft(frame);
        for (size_t k = 1; k < N / 2; ++k) {
            const double f = double(k) * 44100.0 / double(N);
            const int band = static_cast<int>(std::floor(3.0 * std::log2(f / 40.0)));
            if (band >= 0 && band < BANDS) bands[band] += std::norm(frame[k]);
        }
    }
    return bands;
}

// The largest difference of a band's level, in dB.
double spectrum_db(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0.0;
    for (int i = 0; i < BANDS; ++i) worst = std::max(worst, std::abs(10.0 * std::log10(a[i] / b[i])));
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sid_settings SECONDS TUNE.sid...\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    constexpr int SETTINGS = sizeof settings / sizeof settings[0];
    double took[SETTINGS] = {};
    double worst_db[SETTINGS], sum_db[SETTINGS] = {}, worst_band_db[SETTINGS] = {};
    for (double& w : worst_db) w = -INFINITY;
    for (int t = 2; t < argc; ++t) {
        std::ifstream file(argv[t], std::ios::binary);
        const std::vector<unsigned char> image{std::istreambuf_iterator<char>(file), {}};
        const Rendered reference = render(image, settings[0], seconds);
        const std::vector<double> reference_bands = band_powers(reference.samples);
        std::printf("%s:", argv[t]);
        for (int s = 0; s < SETTINGS; ++s) {
            const Rendered r = s == 0 ? reference : render(image, settings[s], seconds);
            const double db = difference_db(reference.samples, r.samples);
            took[s] += r.seconds;
            sum_db[s] += std::isfinite(db) ? db : 0.0;
            if (db > worst_db[s]) worst_db[s] = db;
            const double band_db = spectrum_db(reference_bands, band_powers(r.samples));
            worst_band_db[s] = std::max(worst_band_db[s], band_db);
            std::printf(" %.1f/%.1f", db, band_db);
        }
        std::printf(" dB (difference/band)\n");
    }
    const int tunes = argc - 2;
    const double sound = double(seconds) * tunes;
    std::printf("%d tunes x %d s; the difference is its level against the replay's own samples\n", tunes, seconds);
    for (int s = 0; s < SETTINGS; ++s)
        std::printf(
            "  %-36s %6.1f x real time  %5.2f x the replay's time  difference mean %6.1f dB, worst %6.1f dB;"
            " worst band %5.1f dB\n",
            settings[s].name, sound / took[s], took[s] / took[0], s == 0 ? -INFINITY : sum_db[s] / tunes, worst_db[s],
            worst_band_db[s]);
    return 0;
}
