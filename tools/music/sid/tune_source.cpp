// Tune notation -> driver data. The block layout and every keyword are
// described in assets/music/sid/FORMAT.md; the byte codes in player.asm.
#include "tune_source.h"

#include "tune_model.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

struct Line {
    int number = 0;
    std::vector<std::string> words;
    bool indented = false;
};

struct Block {
    Line head;
    std::vector<Line> body;
};

struct Context {
    TuneParts parts;
    std::map<std::string, int> instrument_index;
    std::map<std::string, int> filter_index;
    std::map<std::string, int> pattern_index;
};

[[noreturn]] void fail(const Context& c, int line, const std::string& msg) {
    throw std::runtime_error(c.parts.name + ":" + std::to_string(line) + ": " + msg);
}

std::vector<Line> split_lines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // '#' opens a comment at the start of a word; inside one it is a sharp.
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw.erase(i);
                break;
            }
        Line line;
        line.number = number;
        line.indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        std::istringstream words(raw);
        std::string w;
        while (words >> w) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<Block> group_blocks(const Context& c, const std::vector<Line>& lines) {
    std::vector<Block> blocks;
    for (const Line& l : lines) {
        if (l.indented) {
            if (blocks.empty()) fail(c, l.number, "indented line outside a block");
            blocks.back().body.push_back(l);
        } else {
            blocks.push_back({l, {}});
        }
    }
    return blocks;
}

// "$1f" is hex, "-12" / "+3" / "7" decimal.
int number(const Context& c, int line, const std::string& w) {
    try {
        std::size_t used = 0;
        int v = w.size() > 1 && w[0] == '$' ? std::stoi(w.substr(1), &used, 16)
                                             : std::stoi(w, &used, 10);
        if (used != (w[0] == '$' ? w.size() - 1 : w.size())) throw std::invalid_argument(w);
        return v;
    } catch (const std::exception&) {
        fail(c, line, "not a number: " + w);
    }
}

int ranged(const Context& c, int line, const std::string& w, int lo, int hi) {
    int v = number(c, line, w);
    if (v < lo || v > hi)
        fail(c, line, w + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// "c4", "f#2", "bb3" -> 0..95 (c0 = 0, a4 = 57); -1 if not a note name.
int parse_note(const std::string& w) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
    if (w.size() < 2 || w[0] < 'a' || w[0] > 'g') return -1;
    int n = base[w[0] - 'a'];
    std::size_t i = 1;
    if (w[i] == '#') { ++n; ++i; }
    else if (w[i] == 'b' && i + 1 < w.size()) { --n; ++i; }
    if (i + 1 != w.size() || w[i] < '0' || w[i] > '7') return -1;
    int v = (w[i] - '0') * 12 + n;
    return v >= 0 && v <= note_top ? v : -1;
}

int hex_byte(const Context& c, int line, const std::string& w) {
    return ranged(c, line, "$" + w, 0, 255);
}

// Expands "[ a b ]3" repeats; brackets nest.
std::vector<std::string> expand(const Context& c, int line, const std::vector<std::string>& in,
                                std::size_t& i, bool nested) {
    std::vector<std::string> out;
    while (i < in.size()) {
        const std::string& w = in[i++];
        if (w == "[") {
            auto inner = expand(c, line, in, i, true);
            if (i == 0 || in[i - 1].size() < 2 || in[i - 1][0] != ']') fail(c, line, "missing ]N");
            int times = ranged(c, line, in[i - 1].substr(1), 1, 64);
            for (int t = 0; t < times; ++t) out.insert(out.end(), inner.begin(), inner.end());
        } else if (w[0] == ']') {
            if (!nested) fail(c, line, "] without [");
            return out;
        } else {
            out.push_back(w);
        }
    }
    if (nested) fail(c, line, "[ without ]N");
    return out;
}

void parse_wave(Context& c, Instrument& ins, const Line& l) {
    std::size_t at = 0;
    const std::vector<std::string> words =
        expand(c, l.number, std::vector<std::string>(l.words.begin() + 1, l.words.end()), at, false);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "stop") { ins.loop = -1; continue; }
        if (w == "loop") {
            if (++i >= words.size()) fail(c, l.number, "loop needs a row number");
            ins.loop = number(c, l.number, words[i]);
            continue;
        }
        auto colon = w.find(':');
        if (colon != 2) fail(c, l.number, "wave row must be WW:+N or WW:note, got " + w);
        WaveRow row;
        row.wave = hex_byte(c, l.number, w.substr(0, 2));
        if (row.wave >= 0xfe) fail(c, l.number, "waves fe and ff are reserved");
        std::string n = w.substr(3);
        if (!n.empty() && n[0] == '+') {
            row.note = ranged(c, l.number, n, 0, 95);
        } else {
            int abs = parse_note(n);
            if (abs < 0) fail(c, l.number, "bad wave note " + n);
            row.note = abs | 0x80;
        }
        ins.wave.push_back(row);
    }
}

void parse_instrument(Context& c, const Block& b) {
    if (b.head.words.size() != 2) fail(c, b.head.number, "inst NAME");
    Instrument ins;
    ins.name = b.head.words[1];
    ins.line = b.head.number;
    for (const Line& l : b.body) {
        const std::string& k = l.words[0];
        std::size_t n = l.words.size();
        if (k == "adsr" && n == 2 && l.words[1].size() == 4) {
            int v = ranged(c, l.number, "$" + l.words[1], 0, 0xffff);
            ins.ad = v >> 8;
            ins.sr = v & 0xff;
        } else if (k == "pulse" && n == 5) {
            ins.pw_start = ranged(c, l.number, l.words[1], 0, 0xfff);
            ins.pw_speed = ranged(c, l.number, l.words[2], -127, 127);
            ins.pw_min = ranged(c, l.number, l.words[3], 0x80, 0xf7f);
            ins.pw_max = ranged(c, l.number, l.words[4], ins.pw_min, 0xf7f);
        } else if (k == "vibrato" && n == 4) {
            ins.vib_delay = ranged(c, l.number, l.words[1], 0, 255);
            ins.vib_shift = ranged(c, l.number, l.words[2], 1, 8);
            ins.vib_speed = ranged(c, l.number, l.words[3], 1, 64);
        } else if (k == "route" && n == 1) {
            ins.flags |= 1;
        } else if (k == "legato" && n == 1) {
            ins.flags &= ~2;
        } else if (k == "filter" && n == 2) {
            ins.filter_name = l.words[1];
        } else if (k == "wave") {
            parse_wave(c, ins, l);
        } else {
            fail(c, l.number, "unknown instrument line: " + k);
        }
    }
    if (ins.wave.empty()) fail(c, b.head.number, "instrument " + ins.name + " has no wave rows");
    if (ins.loop >= static_cast<int>(ins.wave.size()))
        fail(c, b.head.number, "loop row beyond the wave rows of " + ins.name);
    if (c.instrument_index.count(ins.name)) fail(c, b.head.number, "instrument defined twice");
    if (c.parts.instruments.size() == 32) fail(c, b.head.number, "more than 32 instruments");
    c.instrument_index[ins.name] = static_cast<int>(c.parts.instruments.size());
    c.parts.instruments.push_back(ins);
}

int filter_mode(const Context& c, int line, const std::string& w) {
    static const std::map<std::string, int> modes = {
        {"lp", 0x10}, {"bp", 0x20}, {"hp", 0x40}, {"lb", 0x30}, {"notch", 0x50}, {"bh", 0x60}};
    auto it = modes.find(w);
    if (it == modes.end()) fail(c, line, "filter mode is lp, bp, hp, lb, notch or bh");
    return it->second;
}

// filter NAME MODE res R cut C speed S limit L [bounce]
void parse_filter(Context& c, const Block& b) {
    const Line& l = b.head;
    if (l.words.size() < 3 || !b.body.empty()) fail(c, l.number, "filter NAME MODE key value...");
    FilterProgram f;
    f.mode = filter_mode(c, l.number, l.words[2]);
    for (std::size_t i = 3; i < l.words.size(); ++i) {
        const std::string& k = l.words[i];
        if (k == "bounce") { f.bounce = 1; continue; }
        if (i + 1 >= l.words.size()) fail(c, l.number, k + " needs a value");
        const std::string& v = l.words[++i];
        if (k == "res") f.res = ranged(c, l.number, v, 0, 15) << 4;
        else if (k == "cut") f.start = ranged(c, l.number, v, 0, 255);
        else if (k == "speed") f.speed = ranged(c, l.number, v, -127, 127);
        else if (k == "limit") f.limit = ranged(c, l.number, v, 0, 255);
        else fail(c, l.number, "unknown filter key " + k);
    }
    if (f.speed == 0) f.limit = f.start;
    if ((f.speed > 0 && f.limit < f.start) || (f.speed < 0 && f.limit > f.start))
        fail(c, l.number, "the sweep runs away from its limit");
    if (c.filter_index.count(l.words[1])) fail(c, l.number, "filter defined twice");
    c.filter_index[l.words[1]] = static_cast<int>(c.parts.filters.size());
    c.parts.filters.push_back(f);
}

std::vector<std::string> body_words(const Context& c, const Block& b) {
    std::vector<std::string> all;
    for (const Line& l : b.body) all.insert(all.end(), l.words.begin(), l.words.end());
    std::size_t i = 0;
    return expand(c, b.head.number, all, i, false);
}

void parse_pattern(Context& c, const Block& b) {
    if (b.head.words.size() != 2) fail(c, b.head.number, "pattern NAME");
    int line = b.head.number;
    Pattern p;
    int dur = 0;
    bool have_inst = false;
    for (std::string w : body_words(c, b)) {
        if (w[0] == '@') {
            auto it = c.instrument_index.find(w.substr(1));
            if (it == c.instrument_index.end()) fail(c, line, "unknown instrument " + w);
            p.bytes.push_back(static_cast<uint8_t>(0x60 + it->second));
            have_inst = true;
            continue;
        }
        if (w[0] == '~') {
            auto it = c.filter_index.find(w.substr(1));
            if (it == c.filter_index.end()) fail(c, line, "unknown filter " + w);
            p.bytes.push_back(0xc1);
            p.bytes.push_back(static_cast<uint8_t>(it->second));
            continue;
        }
        auto slash = w.find('/');
        if (slash != std::string::npos) {
            dur = ranged(c, line, w.substr(slash + 1), 1, 64);
            p.bytes.push_back(static_cast<uint8_t>(0x80 + dur - 1));
            w.erase(slash);
            if (w.empty()) continue;
        }
        if (dur == 0) fail(c, line, "pattern " + b.head.words[1] + " needs /N before its first note");
        if (w == "r") {
            p.bytes.push_back(0xc0);
        } else {
            int n = parse_note(w);
            if (n < 0) fail(c, line, "not a note: " + w);
            if (!have_inst) fail(c, line, "pattern " + b.head.words[1] + " needs @inst before its first note");
            p.bytes.push_back(static_cast<uint8_t>(n));
            p.low = std::min(p.low, n);
            p.high = std::max(p.high, n);
        }
        p.rows += dur;
    }
    if (p.rows == 0) fail(c, line, "empty pattern " + b.head.words[1]);
    p.bytes.push_back(0xff);
    if (c.pattern_index.count(b.head.words[1])) fail(c, line, "pattern defined twice");
    if (c.parts.patterns.size() == 0xc0) fail(c, line, "more than 192 patterns");
    c.pattern_index[b.head.words[1]] = static_cast<int>(c.parts.patterns.size());
    c.parts.patterns.push_back(p);
}

// v1 NAME NAME*2 t+5 NAME | NAME ...
void compile_order(Context& c, const Line& l, TuneSong& song, int voice) {
    std::vector<uint8_t>& out = song.order[voice];
    int trans = 0, rows = 0, loop_index = 0, intro = -1;
    std::size_t at = 0;
    const std::vector<std::string> words =
        expand(c, l.number, std::vector<std::string>(l.words.begin() + 1, l.words.end()), at, false);
    for (const std::string& w : words) {
        if (w == "|") {
            if (intro >= 0) fail(c, l.number, "two loop marks");
            intro = rows;
            loop_index = static_cast<int>(out.size());
            out.push_back(static_cast<uint8_t>(0xd0 + trans));
            continue;
        }
        if (w[0] == 't' && w.size() > 1 && (w[1] == '+' || w[1] == '-' || w[1] == '0')) {
            trans = ranged(c, l.number, w.substr(1), -16, 46);
            out.push_back(static_cast<uint8_t>(0xd0 + trans));
            continue;
        }
        std::string name = w;
        int times = 1;
        auto star = w.find('*');
        if (star != std::string::npos) {
            name = w.substr(0, star);
            times = ranged(c, l.number, w.substr(star + 1), 1, 64);
        }
        auto it = c.pattern_index.find(name);
        if (it == c.pattern_index.end()) fail(c, l.number, "unknown pattern " + name);
        const Pattern& p = c.parts.patterns[it->second];
        if (p.low + trans < 0 || p.high + trans > note_top)
            fail(c, l.number, name + " transposed out of the note range");
        for (int t = 0; t < times; ++t) {
            out.push_back(static_cast<uint8_t>(it->second));
            rows += p.rows;
        }
    }
    if (rows == 0) fail(c, l.number, "empty order list");
    if (intro < 0) {
        intro = 0;
        out.insert(out.begin(), 0xd0);  // start untransposed at every pass
    }
    out.push_back(0xff);
    out.push_back(static_cast<uint8_t>(loop_index));
    if (out.size() > 255) fail(c, l.number, "order list longer than 255 bytes");
    if (voice == 0) {
        song.intro_rows = intro;
        song.loop_rows = rows - intro;
    } else if (song.intro_rows != intro || song.loop_rows != rows - intro) {
        fail(c, l.number, "voice " + std::to_string(voice + 1) + " has " + std::to_string(intro) +
                              "+" + std::to_string(rows - intro) + " rows, voice 1 " +
                              std::to_string(song.intro_rows) + "+" + std::to_string(song.loop_rows));
    }
}

int filter_ref(const Context& c, int line, const std::string& name) {
    if (name == "none") return 0;
    auto it = c.filter_index.find(name);
    if (it == c.filter_index.end()) fail(c, line, "unknown filter " + name);
    return it->second;
}

// song speed A [B] volume V filter NAME, then v1/v2/v3 lines.
TuneSong parse_song(Context& c, const Block& b) {
    TuneSong s;
    const Line& h = b.head;
    for (std::size_t i = 1; i + 1 < h.words.size(); ++i) {
        const std::string& k = h.words[i];
        if (k == "speed") {
            s.speed1 = s.speed2 = ranged(c, h.number, h.words[++i], 2, 31);
            if (i + 1 < h.words.size() && std::isdigit(static_cast<unsigned char>(h.words[i + 1][0])))
                s.speed2 = ranged(c, h.number, h.words[++i], 2, 31);
        } else if (k == "volume") {
            s.volume = ranged(c, h.number, h.words[++i], 0, 15);
        } else if (k == "filter") {
            s.filter = filter_ref(c, h.number, h.words[++i]);
        } else {
            fail(c, h.number, "unknown song key " + k);
        }
    }
    bool seen[3] = {false, false, false};
    for (const Line& l : b.body) {
        const std::string& k = l.words[0];
        if (k.size() != 2 || k[0] != 'v' || k[1] < '1' || k[1] > '3') fail(c, l.number, "expected v1, v2 or v3");
        int v = k[1] - '1';
        if (seen[v]) fail(c, l.number, k + " given twice");
        seen[v] = true;
        if (v != 0 && !seen[0]) fail(c, l.number, "v1 comes first");
        compile_order(c, l, s, v);
    }
    if (!seen[0] || !seen[1] || !seen[2]) fail(c, h.number, "a song needs v1, v2 and v3");
    return s;
}

void resolve_instrument_filters(Context& c) {
    for (Instrument& ins : c.parts.instruments)
        if (!ins.filter_name.empty()) ins.filter = filter_ref(c, ins.line, ins.filter_name);
}

std::string rest_of_line(const Line& l) {
    std::string text;
    for (std::size_t i = 1; i < l.words.size(); ++i) text += (i > 1 ? " " : "") + l.words[i];
    return text;
}

// The instruments whose notes start within the first `rows` rows of a song,
// read from the compiled order lists and patterns (byte codes of player.asm).
std::vector<bool> struck_in_first_rows(const TuneParts& parts, const TuneSong& song, int rows) {
    std::vector<bool> struck(parts.instruments.size(), false);
    for (const std::vector<uint8_t>& order : song.order) {
        int row = 0;
        for (std::size_t o = 0; o < order.size() && row < rows && order[o] != 0xff; ++o) {
            if (order[o] >= 0xc0) continue;  // a transposition
            const std::vector<uint8_t>& bytes = parts.patterns[order[o]].bytes;
            int ins = -1, dur = 0;
            for (std::size_t i = 0; i < bytes.size() && row < rows && bytes[i] != 0xff; ++i) {
                const uint8_t b = bytes[i];
                if (b == 0xc1) ++i;  // a filter program and its number
                else if (b >= 0x60 && b < 0x80) ins = b - 0x60;
                else if (b >= 0x80 && b < 0xc0) dur = b - 0x80 + 1;
                else if (b == 0xc0 || b <= note_top) {
                    if (b != 0xc0 && ins >= 0) struck[static_cast<std::size_t>(ins)] = true;
                    row += dur;
                }
            }
        }
    }
    return struck;
}

void parse_header_line(Context& c, CompiledTune& t, const Block& b) {
    const Line& l = b.head;
    const std::string& k = l.words[0];
    if (!b.body.empty()) fail(c, l.number, k + " takes no indented lines");
    if (k == "title" && l.words.size() == 2) {
        t.credit_key = l.words[1];
    } else if (k == "load" && l.words.size() == 2) {
        t.load = static_cast<uint16_t>(ranged(c, l.number, l.words[1], 0x0400, 0xf000));
    } else if (k == "irq" && l.words.size() == 2 && (l.words[1] == "yes" || l.words[1] == "no")) {
        t.irq = l.words[1] == "yes";
    } else if (k == "layout" && l.words.size() == 2 && (l.words[1] == "code" || l.words[1] == "data")) {
        t.data_first = l.words[1] == "data";
    } else if (k == "released" && l.words.size() >= 2) {
        t.released = rest_of_line(l);
    } else if (k == "style" && l.words.size() >= 2) {
        t.style = rest_of_line(l);
    } else if (k == "beat" && l.words.size() == 2) {
        t.beat_rows = ranged(c, l.number, l.words[1], 1, 64);
    } else if (k == "bar" && l.words.size() == 2) {
        t.bar_rows = ranged(c, l.number, l.words[1], 1, 256);
    } else {
        fail(c, l.number, "unknown or malformed line: " + k);
    }
}

}  // namespace

CompiledTune compile_tune(const std::string& text, const std::string& name) {
    Context c;
    c.parts.name = name;
    c.parts.filters.push_back(FilterProgram{});  // program 0: filter off
    CompiledTune t;
    t.released = "2010 Veldrane Staff";
    std::vector<Block> songs;
    for (const Block& b : group_blocks(c, split_lines(text))) {
        const std::string& k = b.head.words[0];
        if (k == "inst") parse_instrument(c, b);
        else if (k == "filter") parse_filter(c, b);
        else if (k == "pattern") parse_pattern(c, b);
        else if (k == "song") songs.push_back(b);
        else parse_header_line(c, t, b);
    }
    resolve_instrument_filters(c);
    for (const Block& b : songs) t.songs.push_back(parse_song(c, b));
    if (t.credit_key.empty()) fail(c, 1, "no title line");
    if (t.songs.empty()) fail(c, 1, "no song");
    if (t.irq && t.load >= 0xa000) fail(c, 1, "an interrupt-driven tune must load below $a000");
    t.data_asm = tune_data_asm(c.parts, t.songs);
    const std::vector<bool> struck = struck_in_first_rows(c.parts, t.songs[0], t.bar_rows);
    for (std::size_t i = 0; i < c.parts.instruments.size(); ++i) {
        t.instruments.push_back(c.parts.instruments[i].name);
        if (struck[i]) t.intro_instruments.push_back(c.parts.instruments[i].name);
    }
    return t;
}

double beats_per_minute(const CompiledTune& t) {
    const TuneSong& s = t.songs[0];
    return 50.0 * 60.0 / ((s.speed1 + s.speed2) / 2.0 * t.beat_rows);
}

double song_seconds(const TuneSong& s) {
    return (s.intro_rows + s.loop_rows) * (s.speed1 + s.speed2) / 2.0 / 50.0;
}

double loop_seconds(const TuneSong& s) {
    return s.loop_rows * (s.speed1 + s.speed2) / 2.0 / 50.0;
}
