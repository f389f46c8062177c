#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tool_io.h"

namespace xmt {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MIDDLE_C_HZ = 261.6255653;  // Hz, the pitch note C-4 stands for
constexpr int NOTE_C4 = 49;
constexpr int NOTE_C5 = 61;

double param(const Instrument& ins, const char* key, double fallback) {
    const auto it = ins.params.find(key);
    return it == ins.params.end() ? fallback : it->second;
}

// Deterministic noise so that a module regenerates byte for byte.
struct Noise {
    std::uint32_t state;
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Harmonic k (1-based) of a wave at duty `duty` (pulse waves only), as a
// sine amplitude and a phase offset in cycles.
void harmonic(const std::string& wave, int k, double duty, const Instrument& ins, double& amp, double& phase) {
    const double kk = k;
    phase = 0;
    amp = 0;
    if (wave == "sine") amp = k == 1 ? 1 : 0;
    else if (wave == "saw") amp = 1 / kk;
    else if (wave == "square") amp = k % 2 ? 1 / kk : 0;
    else if (wave == "triangle") amp = k % 2 ? ((k / 2) % 2 ? -1 : 1) / (kk * kk) : 0;
    else if (wave == "soft") amp = 1 / std::pow(kk, 1.6);  // a mellow saw for pads
    else if (wave == "organ") amp = k <= static_cast<int>(ins.harmonics.size()) ? ins.harmonics[k - 1] : 0;
    else {  // pulse and pwm: the Fourier series of a pulse of width `duty`, cosines centred on it
        amp = 2 / (PI * kk) * std::sin(PI * kk * duty);
        phase = 0.25 - kk * duty / 2;
    }
}

// One oscillator of `cycles` whole periods over `length` frames, band-limited
// to `top` harmonics, added into `out`. A pwm wave sweeps its duty once per loop.
void add_oscillator(const Instrument& ins, double cycles, int top, double level, std::vector<double>& out) {
    const auto length = static_cast<double>(out.size());
    const double duty = param(ins, "duty", 0.5);
    const double depth = ins.wave == "pwm" ? param(ins, "depth", 0.3) : 0;
    const bool fixed = depth == 0;
    std::vector<double> amps(static_cast<std::size_t>(top) + 1), phases(amps.size());
    for (int k = 1; k <= top && fixed; ++k) harmonic(ins.wave, k, duty, ins, amps[k], phases[k]);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / length;  // 0..1 over the loop
        if (!fixed) {
            const double d = duty + depth * 0.5 * std::sin(2 * PI * t * param(ins, "sweeps", 1));
            for (int k = 1; k <= top; ++k) harmonic(ins.wave, k, d, ins, amps[k], phases[k]);
        }
        const double pos = t * cycles;
        double v = 0;
        for (int k = 1; k <= top; ++k) v += amps[k] * std::sin(2 * PI * (k * pos + phases[k]));
        out[i] += level * v;
    }
}

// Sets relative note and finetune so that note `base` plays the sample at `rate` Hz.
void tune(Sample& s, double rate, int base) {
    const double semis = 12 * std::log2(rate / 8363.0) + NOTE_C4 - base;
    s.relative_note = static_cast<int>(std::floor(semis));
    s.finetune = static_cast<int>(std::lround((semis - s.relative_note) * 128));
    if (s.finetune > 127) {
        s.relative_note += 1;
        s.finetune -= 128;
    }
}

// Frequency ratios of the chord a pad sample holds, in just intonation so
// that every tone fits a whole number of cycles into the loop: {p, q} is p/q.
struct Ratio {
    int p, q;
};
std::vector<Ratio> chord_ratios(const Instrument& ins) {
    switch (static_cast<int>(param(ins, "chord", 0))) {
    case 1: return {{1, 1}, {5, 4}, {3, 2}};           // major
    case 2: return {{1, 1}, {6, 5}, {3, 2}};           // minor
    case 3: return {{1, 1}, {5, 4}, {3, 2}, {15, 8}};  // major seventh
    case 4: return {{1, 1}, {6, 5}, {3, 2}, {9, 5}};   // minor seventh
    case 5: return {{1, 1}, {9, 8}, {3, 2}};           // sus2
    case 6: return {{1, 1}, {3, 2}, {2, 1}};           // fifth and octave
    default: return {{1, 1}};
    }
}

std::vector<double> tonal(const Instrument& ins, Sample& s) {
    const int cycle = static_cast<int>(param(ins, "cycle", 64));
    const int cycles = static_cast<int>(param(ins, "cycles", 1));
    const int top = std::min(static_cast<int>(param(ins, "bright", cycle / 4)), cycle / 2 - 1);
    std::vector<double> out(static_cast<std::size_t>(cycle * cycles), 0.0);
    // Voices: one in tune, pairs spread by `detune` whole cycles over the loop.
    const int voices = static_cast<int>(param(ins, "voices", 1));
    const double detune = param(ins, "detune", 1);
    for (const Ratio& rq : chord_ratios(ins)) {
        const double ratio = static_cast<double>(rq.p) / rq.q;
        const double tone = std::round(cycles * ratio);  // whole, as recipe_problem checks
        add_oscillator(ins, tone, static_cast<int>(top / ratio), 1.0, out);
        for (int v = 1; v < voices; ++v) {
            const double spread = detune * ((v + 1) / 2) * (v % 2 ? 1 : -1);
            add_oscillator(ins, tone + spread, static_cast<int>(top / ratio), 0.8, out);
        }
    }
    if (param(ins, "octave", 0) > 0) add_oscillator(ins, cycles * 2.0, top / 2, param(ins, "octave", 0), out);
    s.loop_start = 0;
    s.loop_length = static_cast<int>(out.size());
    tune(s, MIDDLE_C_HZ * cycle, NOTE_C4);
    return out;
}

// The settings of a drum, read once, and the state of its oscillator and filters.
struct Drum {
    std::string wave;
    double rate, decay, tone, start, end, drop, click, pitch, body, body_decay;
    bool loop;
    Noise noise;
    double phase = 0, low = 0, prev = 0;

    explicit Drum(const Instrument& ins)
        : wave(ins.wave),
          rate(param(ins, "rate", 22050)),
          decay(param(ins, "decay", 0.1)),
          tone(param(ins, "tone", 0.5)),
          start(param(ins, "start", 170)),
          end(param(ins, "end", 48)),
          drop(param(ins, "drop", 0.03)),
          click(param(ins, "click", 0.3)),
          pitch(param(ins, "pitch", 190)),
          body(param(ins, "body", 0.6)),
          body_decay(param(ins, "bodydecay", 0.05)),
          loop(ins.wave == "noise" && param(ins, "loop", 0) > 0),
          noise{static_cast<std::uint32_t>(param(ins, "seed", 1234567))} {}

    // One output value at time t seconds.
    double next(double t) {
        if (wave == "kick") {  // a sine whose pitch falls fast, with a click of noise
            phase += (end + (start - end) * std::exp(-t / drop)) / rate;
            return std::sin(2 * PI * phase) * std::exp(-t / decay) + click * noise.next() * std::exp(-t / 0.003);
        }
        if (wave == "snare") {  // smoothed noise over a short tonal body
            low += (noise.next() - low) * tone;
            phase += pitch / rate;
            return low * std::exp(-t / decay) + body * std::sin(2 * PI * phase) * std::exp(-t / body_decay);
        }
        if (wave == "hat") {  // the first difference of noise keeps only the hiss
            const double n = noise.next(), v = (n - prev) * 0.5 * std::exp(-t / decay);
            prev = n;
            return v;
        }
        low += (noise.next() - low) * tone;  // "noise"
        return loop ? low : low * std::exp(-t / decay);
    }
};

std::vector<double> drum(const Instrument& ins, Sample& s) {
    Drum d(ins);
    std::vector<double> out(static_cast<std::size_t>(d.rate * param(ins, "length", 0.3)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = d.next(static_cast<double>(i) / d.rate);
    tune(s, d.rate, static_cast<int>(param(ins, "base", NOTE_C5)));
    if (d.loop) {  // a steady hiss that the volume envelope shapes
        s.loop_start = 0;
        s.loop_length = static_cast<int>(out.size());
        return out;
    }
    // A short fade at the end so the last frame is silent and nothing clicks.
    const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(d.rate * 0.005));
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    return out;
}

bool is_drum(const std::string& wave) { return wave == "kick" || wave == "snare" || wave == "hat" || wave == "noise"; }

struct Setting {
    const char* key;
    double lo, hi;
    bool whole;  // an integer
};

// Every setting a wave takes, with the range that makes a sound.
constexpr Setting TONAL_SETTINGS[] = {{"cycle", 8, 1024, true}, {"cycles", 1, 256, true},    {"bright", 1, 511, true},
                                      {"voices", 1, 9, true},   {"detune", 0, 16, true},     {"octave", 0, 1, false},
                                      {"chord", 0, 6, true},    {"duty", 0.01, 0.99, false}, {"depth", 0, 1, false},
                                      {"sweeps", 1, 64, true},  {"gain", 0.01, 1, false}};
constexpr Setting DRUM_SETTINGS[] = {{"rate", 4000, 48000, true},  {"length", 0.001, 2, false},
                                     {"decay", 0.0001, 10, false}, {"seed", 1, 4294967295.0, true},
                                     {"tone", 0, 1, false},        {"start", 1, 20000, false},
                                     {"end", 1, 20000, false},     {"drop", 0.0001, 10, false},
                                     {"click", 0, 1, false},       {"pitch", 1, 20000, false},
                                     {"body", 0, 4, false},        {"bodydecay", 0.0001, 10, false},
                                     {"loop", 0, 1, true},         {"base", 1, 96, true},
                                     {"gain", 0.01, 1, false}};

// A tonal sample may hold at most this many frames, and making it may take at
// most this many sine evaluations (frames x harmonics x voices x chord tones).
constexpr double MAX_LOOP_FRAMES = 65536;
constexpr double MAX_SINE_CALLS = 2e7;

std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string instrument_error(const Instrument& ins, const std::string& what) {
    return "instrument " + std::to_string(ins.number) + ": " + what;
}

}  // namespace

bool is_wave(const std::string& wave) {
    static const char* WAVES[] = {"sine", "triangle", "saw", "square", "pulse", "pwm", "soft", "organ"};
    return is_drum(wave) || std::find(std::begin(WAVES), std::end(WAVES), wave) != std::end(WAVES);
}

std::string setting_problem(const std::string& wave, const std::string& key, double value, std::string written) {
    if (written.empty()) written = number_text(value);
    const bool drum = is_drum(wave);
    const Setting* begin = drum ? std::begin(DRUM_SETTINGS) : std::begin(TONAL_SETTINGS);
    const Setting* end = drum ? std::end(DRUM_SETTINGS) : std::end(TONAL_SETTINGS);
    const Setting* s = std::find_if(begin, end, [&](const Setting& x) { return key == x.key; });
    if (s == end) return tool_io::quoted(key) + " is not a setting of wave " + wave;
    if (!(value >= s->lo && value <= s->hi))  // false for NaN
        return tool_io::quoted(key + "=" + written) + " is outside " + number_text(s->lo) + ".." + number_text(s->hi);
    if (s->whole && value != std::floor(value)) return tool_io::quoted(key + "=" + written) + " is not a whole number";
    const int n = static_cast<int>(value);
    if (key == "cycle" && (n & (n - 1)) != 0) return "cycle=" + std::to_string(n) + " is not a power of two";
    return "";
}

std::string recipe_problem(const Instrument& ins) {
    if (is_drum(ins.wave)) return "";
    const double cycle = param(ins, "cycle", 64), cycles = param(ins, "cycles", 1);
    const double frames = cycle * cycles;
    if (frames > MAX_LOOP_FRAMES)
        return "cycle x cycles is " + number_text(frames) + " frames, at most " + number_text(MAX_LOOP_FRAMES);
    const std::vector<Ratio> chord = chord_ratios(ins);
    for (const Ratio& r : chord)
        if (static_cast<long>(cycles) * r.p % r.q != 0)
            return "cycles=" + number_text(cycles) + " leaves a chord tone a fraction of a period short (" +
                   std::to_string(r.p) + "/" + std::to_string(r.q) + ")";
    const double top = std::min(param(ins, "bright", cycle / 4), cycle / 2 - 1);
    const double calls =
        frames * top * param(ins, "voices", 1) * static_cast<double>(chord.size()) * (ins.wave == "pwm" ? 2 : 1);
    if (calls > MAX_SINE_CALLS)
        return "this recipe needs " + number_text(calls) + " sine evaluations, at most " + number_text(MAX_SINE_CALLS);
    return "";
}

Sample synthesise(const Instrument& ins) {
    if (!is_wave(ins.wave))
        throw std::runtime_error(instrument_error(ins, "unknown wave " + tool_io::quoted(ins.wave)));
    for (const auto& [key, value] : ins.params)
        if (const std::string p = setting_problem(ins.wave, key, value); !p.empty())
            throw std::runtime_error(instrument_error(ins, p));
    if (const std::string p = recipe_problem(ins); !p.empty()) throw std::runtime_error(instrument_error(ins, p));
    Sample s;
    std::vector<double> v = is_drum(ins.wave) ? drum(ins, s) : tonal(ins, s);
    double peak = 0;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    const double scale = peak > 0 ? 32000.0 * param(ins, "gain", 1.0) / peak : 0;
    s.data.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        s.data[i] = static_cast<std::int16_t>(std::clamp(std::lround(v[i] * scale), -32767L, 32767L));
    return s;
}

}  // namespace xmt
