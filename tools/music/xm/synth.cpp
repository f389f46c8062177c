#include "synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace xmt {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMiddleC = 261.6255653;  // Hz, the pitch note C-4 stands for
constexpr int kC4 = 49;
constexpr int kC5 = 61;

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
void harmonic(const std::string& wave, int k, double duty, const Instrument& ins,
              double& amp, double& phase) {
  const double kk = k;
  phase = 0;
  amp = 0;
  if (wave == "sine") amp = k == 1 ? 1 : 0;
  else if (wave == "saw") amp = 1 / kk;
  else if (wave == "square") amp = k % 2 ? 1 / kk : 0;
  else if (wave == "triangle") amp = k % 2 ? ((k / 2) % 2 ? -1 : 1) / (kk * kk) : 0;
  else if (wave == "soft") amp = 1 / std::pow(kk, 1.6);  // a mellow saw for pads
  else if (wave == "organ") amp = k <= static_cast<int>(ins.harmonics.size()) ? ins.harmonics[k - 1] : 0;
  else if (wave == "pulse" || wave == "pwm") {
    // Fourier series of a pulse of width `duty`: cosines centred on the pulse.
    amp = 2 / (kPi * kk) * std::sin(kPi * kk * duty);
    phase = 0.25 - kk * duty / 2;
  } else throw std::runtime_error("instrument " + std::to_string(ins.number) + ": unknown wave '" + wave + "'");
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
      const double d = duty + depth * 0.5 * std::sin(2 * kPi * t * param(ins, "sweeps", 1));
      for (int k = 1; k <= top; ++k) harmonic(ins.wave, k, d, ins, amps[k], phases[k]);
    }
    const double pos = t * cycles;
    double v = 0;
    for (int k = 1; k <= top; ++k) v += amps[k] * std::sin(2 * kPi * (k * pos + phases[k]));
    out[i] += level * v;
  }
}

int power_of_two(double v, const Instrument& ins, const char* key) {
  const int n = static_cast<int>(v);
  if (n < 8 || n > 1024 || (n & (n - 1)) != 0)
    throw std::runtime_error("instrument " + std::to_string(ins.number) + ": " + key +
                             " must be a power of two from 8 to 1024");
  return n;
}

// Sets relative note and finetune so that note `base` plays the sample at `rate` Hz.
void tune(Sample& s, double rate, int base) {
  const double semis = 12 * std::log2(rate / 8363.0) + kC4 - base;
  s.relative_note = static_cast<int>(std::floor(semis));
  s.finetune = static_cast<int>(std::lround((semis - s.relative_note) * 128));
  if (s.finetune > 127) {
    s.relative_note += 1;
    s.finetune -= 128;
  }
}

// Frequency ratios of the chord a pad sample holds, in just intonation so
// that every tone fits a whole number of cycles into the loop.
std::vector<double> chord_ratios(const Instrument& ins) {
  const int kind = static_cast<int>(param(ins, "chord", 0));
  switch (kind) {
    case 0: return {1};
    case 1: return {1, 5.0 / 4, 3.0 / 2};               // major
    case 2: return {1, 6.0 / 5, 3.0 / 2};               // minor
    case 3: return {1, 5.0 / 4, 3.0 / 2, 15.0 / 8};     // major seventh
    case 4: return {1, 6.0 / 5, 3.0 / 2, 9.0 / 5};      // minor seventh
    case 5: return {1, 9.0 / 8, 3.0 / 2};               // sus2
    case 6: return {1, 3.0 / 2, 2};                     // fifth and octave
    default: throw std::runtime_error("instrument " + std::to_string(ins.number) + ": chord is 0..6");
  }
}

std::vector<double> tonal(const Instrument& ins, Sample& s) {
  const int cycle = power_of_two(param(ins, "cycle", 64), ins, "cycle");
  const int cycles = static_cast<int>(param(ins, "cycles", 1));
  const int top = std::min(static_cast<int>(param(ins, "bright", cycle / 4)), cycle / 2 - 1);
  std::vector<double> out(static_cast<std::size_t>(cycle * cycles), 0.0);
  // Voices: one in tune, pairs spread by `detune` whole cycles over the loop.
  const int voices = static_cast<int>(param(ins, "voices", 1));
  const double detune = param(ins, "detune", 1);
  for (double ratio : chord_ratios(ins)) {
    const double tone = cycles * ratio;
    if (tone != std::floor(tone))
      throw std::runtime_error("instrument " + std::to_string(ins.number) +
                               ": cycles must make every chord tone a whole number of cycles");
    add_oscillator(ins, tone, static_cast<int>(top / ratio), 1.0, out);
    for (int v = 1; v < voices; ++v) {
      const double spread = detune * ((v + 1) / 2) * (v % 2 ? 1 : -1);
      add_oscillator(ins, tone + spread, static_cast<int>(top / ratio), 0.8, out);
    }
  }
  if (param(ins, "octave", 0) > 0) add_oscillator(ins, cycles * 2.0, top / 2, param(ins, "octave", 0), out);
  s.loop_start = 0;
  s.loop_length = static_cast<int>(out.size());
  tune(s, kMiddleC * cycle, kC4);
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
      : wave(ins.wave), rate(param(ins, "rate", 22050)), decay(param(ins, "decay", 0.1)),
        tone(param(ins, "tone", 0.5)), start(param(ins, "start", 170)), end(param(ins, "end", 48)),
        drop(param(ins, "drop", 0.03)), click(param(ins, "click", 0.3)), pitch(param(ins, "pitch", 190)),
        body(param(ins, "body", 0.6)), body_decay(param(ins, "bodydecay", 0.05)),
        loop(ins.wave == "noise" && param(ins, "loop", 0) > 0), noise{static_cast<std::uint32_t>(param(ins, "seed", 1234567))} {}

  // One output value at time t seconds.
  double next(double t) {
    if (wave == "kick") {  // a sine whose pitch falls fast, with a click of noise
      phase += (end + (start - end) * std::exp(-t / drop)) / rate;
      return std::sin(2 * kPi * phase) * std::exp(-t / decay) + click * noise.next() * std::exp(-t / 0.003);
    }
    if (wave == "snare") {  // smoothed noise over a short tonal body
      low += (noise.next() - low) * tone;
      phase += pitch / rate;
      return low * std::exp(-t / decay) + body * std::sin(2 * kPi * phase) * std::exp(-t / body_decay);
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
  tune(s, d.rate, static_cast<int>(param(ins, "base", kC5)));
  if (d.loop) {  // a steady hiss that the volume envelope shapes
    s.loop_start = 0;
    s.loop_length = static_cast<int>(out.size());
    return out;
  }
  // A short fade at the end so the last frame is silent and nothing clicks.
  const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(d.rate * 0.005));
  for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  return out;
}

bool is_drum(const std::string& wave) {
  return wave == "kick" || wave == "snare" || wave == "hat" || wave == "noise";
}

// A misspelt setting would otherwise be ignored without a word.
void check_settings(const Instrument& ins) {
  static const std::vector<std::string> kTonal = {"cycle", "cycles", "bright", "voices", "detune", "octave",
                                                  "chord", "duty", "depth", "sweeps", "gain"};
  static const std::vector<std::string> kDrum = {"rate", "length", "decay", "seed", "tone", "start", "end",
                                                 "drop", "click", "pitch", "body", "bodydecay", "loop",
                                                 "base", "gain"};
  const auto& known = is_drum(ins.wave) ? kDrum : kTonal;
  for (const auto& [key, value] : ins.params)
    if (std::find(known.begin(), known.end(), key) == known.end())
      throw std::runtime_error("instrument " + std::to_string(ins.number) + ": '" + key +
                               "' is not a setting of wave " + ins.wave);
}

}  // namespace

Sample synthesise(const Instrument& ins) {
  check_settings(ins);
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
