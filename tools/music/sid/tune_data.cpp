// Parsed tune -> acme source of the data tables player.asm reads: song
// table, order lists, patterns, instrument columns, wave table, filter
// programs and the PAL frequency table.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tune_model.h"

namespace sid {
namespace {

constexpr double PAL_CLOCK = 985248.0;  // Hz

void emit_bytes(std::string& out, const std::string& label, const std::vector<int>& v) {
    out += label;
    for (std::size_t i = 0; i < v.size(); ++i) {
        out += (i % 16 == 0) ? (i ? "\n        !byte " : " !byte ") : ", ";
        char buf[8];
        std::snprintf(buf, sizeof buf, "$%02x", v[i] & 0xff);
        out += buf;
    }
    if (v.empty()) out += " ; (none)";
    out += "\n";
}

std::vector<int> to_ints(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

int freq_reg(int note) {
    double hz = 440.0 * std::pow(2.0, (note - 57) / 12.0);
    long v = std::lround(hz * 16777216.0 / PAL_CLOCK);
    return static_cast<int>(std::min(v, 65535L));
}

void emit_instruments(std::string& out, const TuneParts& c) {
    std::vector<int> cols[16];
    std::vector<int> wt_wave, wt_note;
    for (const Instrument& i : c.instruments) {
        int start = static_cast<int>(wt_wave.size());
        for (const WaveRow& r : i.wave) {
            wt_wave.push_back(r.wave);
            wt_note.push_back(r.note);
        }
        wt_wave.push_back(i.loop < 0 ? 0xfe : 0xff);
        wt_note.push_back(i.loop < 0 ? 0 : start + i.loop);
        int v[] = {i.ad,
                   i.sr,
                   start,
                   i.pw_start & 0xff,
                   i.pw_start >> 8,
                   i.pw_speed & 0xff,
                   i.pw_min & 0xff,
                   i.pw_min >> 8,
                   i.pw_max & 0xff,
                   i.pw_max >> 8,
                   i.vib_delay,
                   i.vib_shift,
                   i.vib_speed,
                   i.flags,
                   i.filter};
        for (int k = 0; k < 15; ++k) cols[k].push_back(v[k]);
    }
    if (wt_wave.size() > 255) throw std::runtime_error(c.name + ": wave tables exceed 255 rows");
    const char* names[] = {"inst_ad",     "inst_sr",      "inst_wave",    "inst_pw_lo",   "inst_pw_hi",
                           "inst_pspd",   "inst_pmin_lo", "inst_pmin_hi", "inst_pmax_lo", "inst_pmax_hi",
                           "inst_vdelay", "inst_vshift",  "inst_vspeed",  "inst_flags",   "inst_filter"};
    for (int k = 0; k < 15; ++k) emit_bytes(out, names[k], cols[k]);
    emit_bytes(out, "wt_wave", wt_wave);
    emit_bytes(out, "wt_note", wt_note);
}

void emit_filters(std::string& out, const TuneParts& c) {
    std::vector<int> cols[6];
    for (const FilterProgram& f : c.filters) {
        int v[] = {f.start, f.speed & 0xff, f.limit, f.mode, f.res, f.bounce};
        for (int k = 0; k < 6; ++k) cols[k].push_back(v[k]);
    }
    const char* names[] = {"flt_start", "flt_speed", "flt_limit", "flt_mode", "flt_res", "flt_bounce"};
    for (int k = 0; k < 6; ++k) emit_bytes(out, names[k], cols[k]);
}

// Per song: speeds, volume, first filter program, one order list per voice.
void emit_songs(std::string& out, const std::vector<TuneSong>& songs) {
    std::vector<int> s1, s2, vol, flt;
    std::string lo = "song_ord_lo !byte ", hi = "song_ord_hi !byte ";
    for (std::size_t s = 0; s < songs.size(); ++s) {
        s1.push_back(songs[s].speed1);
        s2.push_back(songs[s].speed2);
        vol.push_back(songs[s].volume);
        flt.push_back(songs[s].filter);
        for (int v = 0; v < 3; ++v) {
            std::string l = "ord_" + std::to_string(s) + "_" + std::to_string(v);
            lo += (s || v ? ", <" : "<") + l;
            hi += (s || v ? ", >" : ">") + l;
        }
    }
    emit_bytes(out, "song_speed1", s1);
    emit_bytes(out, "song_speed2", s2);
    emit_bytes(out, "song_volume", vol);
    emit_bytes(out, "song_filter", flt);
    out += lo + "\n" + hi + "\n";
    for (std::size_t s = 0; s < songs.size(); ++s)
        for (int v = 0; v < 3; ++v)
            emit_bytes(out, "ord_" + std::to_string(s) + "_" + std::to_string(v), to_ints(songs[s].order[v]));
}

void emit_patterns(std::string& out, const TuneParts& c) {
    std::string plo = "pat_lo !byte ", phi = "pat_hi !byte ";
    for (std::size_t p = 0; p < c.patterns.size(); ++p) {
        plo += (p ? ", <pat_" : "<pat_") + std::to_string(p);
        phi += (p ? ", >pat_" : ">pat_") + std::to_string(p);
    }
    out += plo + "\n" + phi + "\n";
    for (std::size_t p = 0; p < c.patterns.size(); ++p)
        emit_bytes(out, "pat_" + std::to_string(p), to_ints(c.patterns[p].bytes));
}

void emit_frequencies(std::string& out) {
    std::vector<int> flo, fhi;
    for (int n = 0; n <= NOTE_TOP + 1; ++n) {  // one extra for the vibrato step
        flo.push_back(freq_reg(n) & 0xff);
        fhi.push_back(freq_reg(n) >> 8);
    }
    emit_bytes(out, "freq_lo", flo);
    emit_bytes(out, "freq_hi", fhi);
}

}  // namespace

std::string tune_data_asm(const TuneParts& c, const std::vector<TuneSong>& songs) {
    std::string out = "; Tune data of " + c.name + ", made by veldrane_sidtune. Do not edit.\n";
    out += "SONG_COUNT = " + std::to_string(songs.size()) + "\n";
    emit_songs(out, songs);
    emit_patterns(out, c);
    emit_instruments(out, c);
    emit_filters(out, c);
    emit_frequencies(out);
    return out;
}

}  // namespace sid
