#include "facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <libopenmpt/libopenmpt.hpp>

#include "credits.h"
#include "render.h"
#include "music_io.h"
#include "tune_source.h"
#include "tool_io.h"
#include "xmt_parse.h"

namespace music_facts {
namespace {

constexpr double PI = 3.14159265358979323846;

std::string decimal(double v, int places) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    std::string s = buf;
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.0"
    return s;
}

std::string join(const std::vector<std::string>& names, const std::string& where) {
    std::string s;
    for (const std::string& n : names) {
        if (n.find(',') != std::string::npos)
            throw std::runtime_error(where + ": instrument name " + tool_io::quoted(n) + " holds a comma");
        s += (s.empty() ? "" : ", ") + n;
    }
    return s;
}

struct Lines {
    std::string prefix, text;
    void add(const std::string& field, const std::string& value) { text += prefix + field + " = " + value + "\n"; }
};

void add_levels(Lines& out, const Levels& l, bool stereo) {
    out.add("rms_db", decimal(l.rms_db, 1));
    out.add("peak_db", decimal(l.peak_db, 1));
    out.add("loudness_range_lu", decimal(l.loudness_range_lu, 1));
    if (stereo) out.add("side_to_mid_db", decimal(l.side_to_mid_db, 1));
}

// One second-order section, run over a channel in place.
struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double step(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K weighting that loudness meters apply (a shelf
// lifting the highs by 4 dB, a high-pass below 38 Hz), for any sample rate.
void k_weighting(int rate, Biquad& shelf, Biquad& high_pass) {
    double k = std::tan(PI * 1681.974450955533 / rate);
    const double q = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416), a0 = 1 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(PI * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773, a2 = 1 + k / q2 + k * k;
    high_pass = {1, -2, 1, 2 * (k * k - 1) / a2, (1 - k / q2 + k * k) / a2};
}

// Loudness range: the short-term (3 s) loudness every 0.1 s, gated at
// -70 LUFS and 20 LU below the mean, from its 10th to its 95th percentile.
double loudness_range(const std::vector<float>& s, int channels, int rate) {
    const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
    const std::size_t block = static_cast<std::size_t>(rate) / 10;
    std::vector<double> block_power(frames / block, 0.0);
    for (int ch = 0; ch < channels; ++ch) {
        Biquad shelf{}, high_pass{};
        k_weighting(rate, shelf, high_pass);
        for (std::size_t f = 0; f < block_power.size() * block; ++f) {
            const double v =
                high_pass.step(shelf.step(s[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)]));
            block_power[f / block] += v * v / static_cast<double>(block);
        }
    }
    std::vector<double> loudness;
    double gated_power = 0;
    for (std::size_t b = 0; b + 30 <= block_power.size(); ++b) {
        double p = 0;
        for (std::size_t i = b; i < b + 30; ++i) p += block_power[i] / 30;
        const double l = -0.691 + 10 * std::log10(std::max(p, 1e-20));
        if (l < -70) continue;
        loudness.push_back(l);
        gated_power += p;
    }
    if (loudness.empty()) return 0;
    const double relative_gate = -0.691 + 10 * std::log10(gated_power / static_cast<double>(loudness.size())) - 20;
    std::erase_if(loudness, [&](double l) { return l < relative_gate; });
    std::sort(loudness.begin(), loudness.end());
    auto percentile = [&](double p) {
        return loudness[static_cast<std::size_t>(std::lround(p * static_cast<double>(loudness.size() - 1)))];
    };
    return percentile(0.95) - percentile(0.10);
}

double db(double power) { return power > 0 ? 10 * std::log10(power) : -200; }

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

Levels measure(const std::vector<float>& s, int channels, int rate) {
    Levels l;
    if (s.empty()) return l;
    double sum = 0, peak = 0, mid = 0, side = 0;
    for (float v : s) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::fabs(static_cast<double>(v)));
    }
    if (channels == 2)
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const double m = (s[i] + s[i + 1]) / 2.0, d = (s[i] - s[i + 1]) / 2.0;
            mid += m * m;
            side += d * d;
        }
    l.rms_db = db(sum / static_cast<double>(s.size()));
    l.peak_db = db(peak * peak);
    l.loudness_range_lu = loudness_range(s, channels, rate);
    if (channels == 2) l.side_to_mid_db = mid > 0 ? db(side / mid) : -200;
    return l;
}

std::string xm_facts(const MusicFiles& files, int n) {
    const std::string base = files.xm_dir + "/song" + std::to_string(n);
    const xmt::Song song = xmt::parse_xmt(music_io::read_file(base + ".xmt"), "song" + std::to_string(n) + ".xmt");
    const std::string xm = music_io::read_file(base + ".xm");
    const music_io::Credits credits = music_io::parse_credits(music_io::read_file(files.credits), "credits.txt");
    openmpt::module module(xm.data(), xm.size());

    constexpr int RATE = 44100;  // what the reader's player mixes, as 16-bit stereo
    std::vector<float> samples;
    std::vector<std::int16_t> block(2 * 4096);
    while (const std::size_t got = module.read_interleaved_stereo(RATE, 4096, block.data()))
        for (std::size_t i = 0; i < 2 * got; ++i) samples.push_back(block[i] / 32768.0f);

    std::vector<int> used = song.orders;
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<std::string> names, intro;
    std::vector<bool> struck(129, false);
    int row_in_song = 0;
    for (int index : song.orders) {
        const xmt::Pattern& p = song.patterns[static_cast<std::size_t>(index)];
        for (int row = 0; row < p.rows && row_in_song < song.bar_rows; ++row, ++row_in_song)
            for (int ch = 0; ch < song.channels; ++ch) {
                const xmt::Cell& c = p.at(row, ch, song.channels);
                if (c.note >= 1 && c.note <= 96 && c.instrument > 0 && c.volume != 0x10)
                    struck[static_cast<std::size_t>(c.instrument)] = true;
            }
    }
    for (const xmt::Instrument& ins : song.instruments) {
        names.push_back(ins.name);
        if (struck[static_cast<std::size_t>(ins.number)]) intro.push_back(ins.name);
    }

    Lines out{"xm." + std::to_string(n) + ".", ""};
    out.add("title", music_io::credit(credits, song.title_key, base + ".xmt"));
    out.add("style", song.style);
    out.add("length_seconds", decimal(module.get_duration_seconds(), 2));
    out.add("patterns", std::to_string(used.size()));
    out.add("orders", std::to_string(song.orders.size()));
    out.add("bpm", std::to_string(song.bpm));
    out.add("speed", std::to_string(song.tempo));
    out.add("beats_per_minute", decimal(24.0 * song.bpm / (song.tempo * song.beat_rows), 1));
    out.add("channels", std::to_string(song.channels));
    out.add("instruments", join(names, base + ".xmt"));
    out.add("intro_instruments", join(intro, base + ".xmt"));
    add_levels(out, measure(samples, 2, RATE), true);
    return out.text;
}

std::string sid_facts(const MusicFiles& files, int n) {
    const std::string base = files.sid_dir + "/tune" + two_digits(n);
    const sid::CompiledTune tune =
        sid::compile_tune(music_io::read_file(base + ".txt"), "tune" + two_digits(n) + ".txt");
    const std::string psid = music_io::read_file(base + ".sid");
    const music_io::Credits credits = music_io::parse_credits(music_io::read_file(files.credits), "credits.txt");
    const sid::TuneSong& first = tune.songs[0];
    const double seconds = sid::song_seconds(first);
    const std::vector<int16_t> rendered = sid::render_psid(std::vector<uint8_t>(psid.begin(), psid.end()), seconds);
    std::vector<float> samples(rendered.size());
    for (std::size_t i = 0; i < rendered.size(); ++i) samples[i] = rendered[i] / 32768.0f;

    Lines out{"sid." + std::to_string(n) + ".", ""};
    out.add("title", music_io::credit(credits, tune.credit_key, base + ".txt"));
    out.add("style", tune.style);
    out.add("length_seconds", decimal(seconds, 2));
    out.add("bpm", decimal(sid::beats_per_minute(tune), 1));
    out.add("speed", first.speed1 == first.speed2 ? std::to_string(first.speed1)
                                                  : std::to_string(first.speed1) + " " + std::to_string(first.speed2));
    out.add("channels", "3");
    out.add("songs", std::to_string(tune.songs.size()));
    out.add("instruments", join(tune.instruments, base + ".txt"));
    out.add("intro_instruments", join(tune.intro_instruments, base + ".txt"));
    add_levels(out, measure(samples, 1, sid::RENDER_RATE), false);
    return out.text;
}

std::string facts_header() {
    return "# Generated by music_facts (tools/music/facts) from assets/music/xm/songN.xmt and songN.xm,\n"
           "# assets/music/sid/tuneNN.txt and tuneNN.sid and assets/music/credits.txt; do not edit.\n"
           "# Remake: cmake --build BUILD --target music_facts_file\n"
           "# length_seconds: one pass (XM: the whole order list; SID: the first song to its end).\n"
           "# bpm: XM the module's initial BPM, SID the beats per minute of its rhythm;\n"
           "# beats_per_minute (XM): the song's own beat. speed: ticks per row (SID: two alternate).\n"
           "# patterns (XM): distinct patterns the order list plays. intro_instruments: struck in the first bar.\n"
           "# Levels of one pass, rendered as the program plays it (XM libopenmpt 16-bit stereo,\n"
           "# SID libsidplayfp reSIDfp 6581 mono, 44100 Hz): rms_db and peak_db in dBFS,\n"
           "# loudness_range_lu from K-weighted 3 s loudness (10th to 95th percentile),\n"
           "# side_to_mid_db the stereo side level relative to the mid.\n";
}

std::string facts_file(const MusicFiles& files) {
    std::string text = facts_header();
    for (int n = 1; n <= SONG_COUNT; ++n) text += xm_facts(files, n);
    for (int n = 1; n <= TUNE_COUNT; ++n) text += sid_facts(files, n);
    return text;
}

}  // namespace music_facts
