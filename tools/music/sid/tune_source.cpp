// Tune notation -> driver data. The block layout and every keyword are
// described in assets/music/sid/FORMAT.md; the byte codes in player.asm.
#include "tune_source.h"

#include "tune_model.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "credits.h"
#include "music_io.h"
#include "tool_io.h"

namespace sid {
namespace {

// Limits of a source, checked as it is read, before anything is built.
constexpr int MAX_BRACKET_DEPTH = 16;       // "[ [ ... ]2 ]3" nesting
// This also bounds memory: sixteen nested levels of "]64" around one word would otherwise ask for
// 64 to the 16th power copies.
constexpr std::size_t MAX_EXPANDED = 4096;  // words of one line or block after "[ ]N" repeats
constexpr int MAX_SONGS = 32;               // the PSID speed field has a bit per song up to 32
constexpr int MAX_FILTERS = 64;
// An instrument is charged one row more than it has wave rows, so 32 instruments with a single row
// each use 64 of these.
constexpr int MAX_WAVE_ROWS = 255;        // all instruments' wave tables together
constexpr double MAX_SONG_SECONDS = 600;  // one pass of a song
// A voice's order list, read by the player through an 8-bit index: a byte per
// pattern and transposition, one for the loop mark (or, without one, the start)
// and two for the end and the loop point.
constexpr std::size_t MAX_ORDER_BYTES = 255;
constexpr std::size_t MAX_ORDER_ITEMS = MAX_ORDER_BYTES - 3;  // patterns and transpositions

// Copies made by "[ ]N" keep the line and column of the original word, so an error in an expanded
// list still points at its spot in the source.
struct Word {
    std::string text;
    // Both are 1-based, and the column counts bytes from the start of the raw line, indentation
    // included.
    int line = 1, column = 1;
};

// A line that split_lines returns has at least one word, which is why the parsers read words[0]
// without a check.
struct Line {
    int number = 0;
    std::vector<Word> words;
    bool indented = false;
};

struct Block {
    Line head;
    std::vector<Line> body;
};

// State shared by the parsers of one tune. Each index map gives a name's position in the matching
// vector of `parts`. Those positions are written into the byte codes, so entries must not be moved
// or removed once a pattern or order list refers to them.
struct Context {
    TuneParts parts;
    std::map<std::string, int> instrument_index;
    std::map<std::string, int> filter_index;
    std::map<std::string, int> pattern_index;
    int wave_rows = 0;
    std::set<std::string> settings_given;  // the tune's header lines seen so far
};

// Callers rely on this not returning: after a failed lookup, for instance, they go on to
// dereference the iterator.
[[noreturn]] void fail(const Context& c, int line, int column, const std::string& msg) {
    throw std::runtime_error(tool_io::place(c.parts.name, line, column) + ": " + msg);
}
[[noreturn]] void fail(const Context& c, const Word& w, const std::string& msg) { fail(c, w.line, w.column, msg); }

std::vector<Line> split_lines(const Context& c, const std::string& text) {
    std::vector<Line> lines;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(start, end - start);
        // For a last line without a newline, `end` is text.size(), so `start` lands one past it
        // and the loop ends.
        start = end + 1;
        ++number;
        std::size_t at = 0;
        // The whole raw line is tested, so the text of a comment has to pass as well. `at` is a
        // 0-based offset, hence the + 1 for the column.
        if (const std::string problem = tool_io::text_problem(raw, music_io::MAX_LINE_LENGTH, at); !problem.empty())
            fail(c, number, static_cast<int>(at) + 1, problem);
        Line line;
        line.number = number;
        line.indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t');
        for (std::size_t i = 0; i < raw.size();) {
            // Treating '\r' as a blank makes sources with CRLF line ends read the same as those
            // with plain newlines.
            if (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r') {
                ++i;
                continue;
            }
            // '#' opens a comment at the start of a word; inside one it is a sharp.
            if (raw[i] == '#') break;
            std::size_t e = i;
            while (e < raw.size() && raw[e] != ' ' && raw[e] != '\t' && raw[e] != '\r') ++e;
            line.words.push_back({raw.substr(i, e - i), number, static_cast<int>(i) + 1});
            i = e;
        }
        // Blank and comment-only lines are dropped but still counted in `number`. An unindented
        // comment therefore does not end the block around it.
        if (!line.words.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<Block> group_blocks(const Context& c, const std::vector<Line>& lines) {
    std::vector<Block> blocks;
    for (const Line& l : lines) {
        if (l.indented) {
            if (blocks.empty()) fail(c, l.words[0], "indented line outside a block");
            blocks.back().body.push_back(l);
        } else {
            blocks.push_back({l, {}});
        }
    }
    return blocks;
}

// "$1f" is hex, "-12" / "+3" / "7" decimal, and must lie in lo..hi.
int ranged(const Context& c, const Word& at, const std::string& w, int lo, int hi) {
    // A lone "$" does not count as hex and then fails the digit test, as do mixed forms such as
    // "-$1f".
    const bool is_hex = w.size() > 1 && w[0] == '$';
    const std::size_t sign = !is_hex && !w.empty() && (w[0] == '-' || w[0] == '+') ? 1 : 0;
    std::string digits = w.substr(is_hex ? 1 : sign);
    if (digits.empty() ||
        digits.find_first_not_of(is_hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        fail(c, at, "not a number: " + w);
    // Leading zeros must go so that the length test below measures the size of the number:
    // "00000012" becomes "12". For "000" the search finds nothing, and the min keeps the last
    // zero.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Eight digits or more are outside every range here, and would overflow.
    const long long magnitude = digits.size() > 7 ? 1LL << 40 : std::strtoll(digits.c_str(), nullptr, is_hex ? 16 : 10);
    const long long v = sign && w[0] == '-' ? -magnitude : magnitude;
    if (v < lo || v > hi)
        fail(c, at, tool_io::quoted(w) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}
// For a word that is a number as a whole. The longer form takes a piece of a word, such as the
// second 4 of "c4/4", and still reports the place of the word.
int ranged(const Context& c, const Word& w, int lo, int hi) { return ranged(c, w, w.text, lo, hi); }

// "c4", "f#2", "bb3" -> 0..95 (c0 = 0, a4 = 57); -1 if not a note name.
int parse_note(const std::string& w) {
    // The table starts at a but an octave starts at c, so a and b hold the highest values.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
    if (w.size() < 2 || w[0] < 'a' || w[0] > 'g') return -1;
    int n = base[w[0] - 'a'];
    std::size_t i = 1;
    if (w[i] == '#') {
        ++n;
        ++i;
    } else if (w[i] == 'b' && i + 1 < w.size()) {
        // In "b3" a digit follows the letter, so the note stays 3 * 12 + 11 = 47; "bb3" comes here
        // and gives 46.
        --n;
        ++i;
    }
    // Exactly one octave digit must be left, so "c#" and "c10" are refused.
    if (i + 1 != w.size() || w[i] < '0' || w[i] > '7') return -1;
    int v = (w[i] - '0') * 12 + n;
    // An accidental can push a note out of the range: "cb0" comes to -1.
    return v >= 0 && v <= NOTE_TOP ? v : -1;
}

// Expands "[ a b ]3" repeats; brackets nest up to MAX_BRACKET_DEPTH, and the
// result is checked against MAX_EXPANDED before each copy is made.
std::vector<Word> expand(const Context& c, const std::vector<Word>& in, std::size_t& i, const Word* open, int depth) {
    std::vector<Word> out;
    while (i < in.size()) {
        const Word& w = in[i++];
        // The bracket has to be a word of its own; "[c4" passes through as an ordinary word for
        // the caller to judge.
        if (w.text == "[") {
            if (depth == MAX_BRACKET_DEPTH)
                fail(c, w, "brackets nested deeper than " + std::to_string(MAX_BRACKET_DEPTH));
            const std::vector<Word> inner = expand(c, in, i, &w, depth + 1);
            // The inner call moved the shared `i` past the word it stopped at, and it returns
            // normally only on a "]" word, so this is the closing bracket with its count.
            const Word& close = in[i - 1];
            if (close.text.size() < 2) fail(c, close, "missing ]N");
            const auto times = static_cast<std::size_t>(ranged(c, close, close.text.substr(1), 1, 64));
            // "[ [ a b ]2 c ]3" has 4 words from the inner pair, 5 with c, and 15 in the end. The
            // product cannot overflow, since `inner` is held to MAX_EXPANDED and `times` to 64.
            if (out.size() + inner.size() * times > MAX_EXPANDED)
                fail(c, w, "repeats grow past " + std::to_string(MAX_EXPANDED) + " words");
            for (std::size_t t = 0; t < times; ++t) out.insert(out.end(), inner.begin(), inner.end());
        } else if (w.text[0] == ']') {
            if (!open) fail(c, w, "] without [");
            return out;
        } else {
            if (out.size() == MAX_EXPANDED) fail(c, w, "repeats grow past " + std::to_string(MAX_EXPANDED) + " words");
            out.push_back(w);
        }
    }
    // `open` is null at the top level, where running out of words is the normal end.
    if (open) fail(c, *open, "[ without ]N");
    return out;
}

std::vector<Word> expand_rest(const Context& c, const Line& l) {
    std::size_t at = 0;
    // The keyword is left out. As this sees one line, a bracket opened here must close on the same
    // line.
    return expand(c, std::vector<Word>(l.words.begin() + 1, l.words.end()), at, nullptr, 0);
}

// Reads one wave line into the instrument; `loop_at` is where a "loop N" row number stands.
void parse_wave(Context& c, Instrument& ins, const Line& l, Word& loop_at) {
    const std::vector<Word> words = expand_rest(c, l);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        if (w.text == "stop") {
            // -1 means no loop. If a source has several "stop" and "loop" words, the last one
            // counts.
            ins.loop = -1;
            continue;
        }
        if (w.text == "loop") {
            if (++i >= words.size()) fail(c, w, "loop needs a row number");
            // The row is relative to this instrument's own table. More wave lines may follow, so
            // parse_instrument checks that the row exists once they are all read, using `loop_at`
            // for the message.
            ins.loop = ranged(c, words[i], 0, MAX_WAVE_ROWS - 1);
            loop_at = words[i];
            continue;
        }
        auto colon = w.text.find(':');
        // A word without a colon gives npos, which also differs from 2 and is refused here.
        if (colon != 2) fail(c, w, "wave row must be WW:+N or WW:note, got " + tool_io::quoted(w.text));
        WaveRow row;
        row.wave = ranged(c, w, "$" + w.text.substr(0, 2), 0, 255);
        if (row.wave >= 0xfe) fail(c, w, "waves fe and ff are reserved");
        std::string n = w.text.substr(3);
        if (!n.empty() && n[0] == '+') {
            row.note = ranged(c, w, n, 0, 95);
        } else {
            int abs = parse_note(n);
            if (abs < 0) fail(c, w, "bad wave note " + n);
            // Bit 7 marks an absolute note: "81:c4" stores 48 | 0x80 = 0xb0, while "81:+12" stores
            // 12. Offsets end at 95, so the two forms cannot be confused.
            row.note = abs | 0x80;
        }
        // The 2 covers the row about to be added and the extra row charged to the instrument when
        // it is accepted.
        if (c.wave_rows + static_cast<int>(ins.wave.size()) + 2 > MAX_WAVE_ROWS)
            fail(c, w, "wave tables grow past " + std::to_string(MAX_WAVE_ROWS) + " rows");
        ins.wave.push_back(row);
    }
}

void parse_instrument(Context& c, const Block& b) {
    const Word& head = b.head.words[0];
    if (b.head.words.size() != 2) fail(c, head, "inst NAME");
    Instrument ins;
    ins.name = b.head.words[1].text;
    ins.line = b.head.number;
    Word loop_at = head;
    for (const Line& l : b.body) {
        const std::vector<Word>& w = l.words;
        const std::string& k = w[0].text;
        std::size_t n = w.size();
        // The four hex digits come without "$": "09f8" gives ad 0x09 and sr 0xf8. The word count
        // is part of the test in these branches, so a known key with the wrong number of values
        // ends up in the last one.
        if (k == "adsr" && n == 2 && w[1].text.size() == 4) {
            int v = ranged(c, w[1], "$" + w[1].text, 0, 0xffff);
            ins.ad = v >> 8;
            ins.sr = v & 0xff;
        } else if (k == "pulse" && n == 5) {
            ins.pw_start = ranged(c, w[1], 0, 0xfff);
            ins.pw_speed = ranged(c, w[2], -127, 127);
            ins.pw_min = ranged(c, w[3], 0x80, 0xf7f);
            // The lower bound is the minimum just read, so a maximum below it is refused.
            ins.pw_max = ranged(c, w[4], ins.pw_min, 0xf7f);
        } else if (k == "vibrato" && n == 4) {
            ins.vib_delay = ranged(c, w[1], 0, 255);
            ins.vib_shift = ranged(c, w[2], 1, 8);
            ins.vib_speed = ranged(c, w[3], 1, 64);
        } else if (k == "route" && n == 1) {
            ins.flags |= 1;
        } else if (k == "legato" && n == 1) {
            ins.flags &= ~2;
        } else if (k == "filter" && n == 2) {
            // Only the name and its place are kept, because the filter block may stand further
            // down in the source. resolve_instrument_filters looks it up later.
            ins.filter_name = w[1].text;
            ins.filter_line = w[1].line;
            ins.filter_column = w[1].column;
        } else if (k == "wave") {
            parse_wave(c, ins, l, loop_at);
        } else {
            fail(c, w[0], "unknown instrument line " + tool_io::quoted(k));
        }
    }
    if (ins.wave.empty()) fail(c, head, "instrument " + ins.name + " has no wave rows");
    // With 4 wave rows, loop rows 0 to 3 pass, and so does the -1 of "stop".
    if (ins.loop >= static_cast<int>(ins.wave.size())) fail(c, loop_at, "loop row beyond the wave rows of " + ins.name);
    if (c.instrument_index.count(ins.name)) fail(c, b.head.words[1], "instrument defined twice");
    // Patterns select an instrument with 0x60 plus its index. Index 31 gives 0x7f, the last code
    // before the durations at 0x80.
    if (c.parts.instruments.size() == 32) fail(c, head, "more than 32 instruments");
    c.wave_rows += static_cast<int>(ins.wave.size()) + 1;
    c.instrument_index[ins.name] = static_cast<int>(c.parts.instruments.size());
    c.parts.instruments.push_back(ins);
}

int filter_mode(const Context& c, const Word& w) {
    // The values are bits that combine: lb is lp and bp, notch is lp and hp, bh is bp and hp.
    static const std::map<std::string, int> modes = {{"lp", 0x10}, {"bp", 0x20},    {"hp", 0x40},
                                                     {"lb", 0x30}, {"notch", 0x50}, {"bh", 0x60}};
    auto it = modes.find(w.text);
    if (it == modes.end()) fail(c, w, "filter mode is lp, bp, hp, lb, notch or bh");
    return it->second;
}

// filter NAME MODE res R cut C speed S limit L [bounce]
void parse_filter(Context& c, const Block& b) {
    const std::vector<Word>& w = b.head.words;
    if (w.size() < 3 || !b.body.empty()) fail(c, w[0], "filter NAME MODE key value...");
    FilterProgram f;
    f.mode = filter_mode(c, w[2]);
    for (std::size_t i = 3; i < w.size(); ++i) {
        const std::string& k = w[i].text;
        if (k == "bounce") {
            f.bounce = 1;
            continue;
        }
        if (i + 1 >= w.size()) fail(c, w[i], k + " needs a value");
        // `k` refers to the key's word, so it still names the key after `i` has moved on to the
        // value.
        const Word& v = w[++i];
        // The resonance is kept in the upper four bits, so "res 15" becomes 0xf0.
        if (k == "res") f.res = ranged(c, v, 0, 15) << 4;
        else if (k == "cut") f.start = ranged(c, v, 0, 255);
        else if (k == "speed") f.speed = ranged(c, v, -127, 127);
        else if (k == "limit") f.limit = ranged(c, v, 0, 255);
        else fail(c, w[i - 1], "unknown filter key " + tool_io::quoted(k));
    }
    // Without a sweep there is nothing to limit, so a limit given in the source is replaced by the
    // start value.
    if (f.speed == 0) f.limit = f.start;
    // "cut 40 speed 3 limit 120" climbs towards its limit and passes; with speed -3 it would move
    // away from 120 and is refused.
    if ((f.speed > 0 && f.limit < f.start) || (f.speed < 0 && f.limit > f.start))
        fail(c, w[0], "the sweep runs away from its limit");
    if (c.filter_index.count(w[1].text)) fail(c, w[1], "filter defined twice");
    // The vector already holds program 0, so 64 named filters make a size of 65, and only then is
    // the next one refused.
    if (static_cast<int>(c.parts.filters.size()) > MAX_FILTERS)
        fail(c, w[0], "more than " + std::to_string(MAX_FILTERS) + " filter programs");
    c.filter_index[w[1].text] = static_cast<int>(c.parts.filters.size());
    c.parts.filters.push_back(f);
}

std::vector<Word> body_words(const Context& c, const Block& b) {
    std::vector<Word> all;
    // The lines are joined before expansion, so a bracket may open on one line and close on
    // another, and the word limit applies to the whole block.
    for (const Line& l : b.body) all.insert(all.end(), l.words.begin(), l.words.end());
    std::size_t i = 0;
    return expand(c, all, i, nullptr, 0);
}

// With @lead as instrument 0, the words "@lead c4/4 e4 r" become the hex bytes 60 83 30 34 c0 ff
// and 12 rows. Names are looked up at once, so the instruments and filters a pattern uses must
// stand above it in the source.
void parse_pattern(Context& c, const Block& b) {
    const Word& head = b.head.words[0];
    if (b.head.words.size() != 2) fail(c, head, "pattern NAME");
    const std::string& name = b.head.words[1].text;
    Pattern p;
    // Duration and instrument carry over from word to word but not between patterns.
    // struck_in_first_rows depends on this when it starts each pattern with neither set.
    int dur = 0;
    bool have_inst = false;
    for (const Word& word : body_words(c, b)) {
        std::string w = word.text;
        if (w[0] == '@') {
            auto it = c.instrument_index.find(w.substr(1));
            if (it == c.instrument_index.end()) fail(c, word, "unknown instrument " + w);
            p.bytes.push_back(static_cast<uint8_t>(0x60 + it->second));
            have_inst = true;
            continue;
        }
        if (w[0] == '~') {
            auto it = c.filter_index.find(w.substr(1));
            if (it == c.filter_index.end()) fail(c, word, "unknown filter " + w);
            p.bytes.push_back(0xc1);
            p.bytes.push_back(static_cast<uint8_t>(it->second));
            continue;
        }
        auto slash = w.find('/');
        if (slash != std::string::npos) {
            dur = ranged(c, word, w.substr(slash + 1), 1, 64);
            // N is stored less one, so /1 to /64 fill 0x80 to 0xbf and stay below the rest code
            // 0xc0.
            p.bytes.push_back(static_cast<uint8_t>(0x80 + dur - 1));
            w.erase(slash);
            // A bare "/8" sets the duration for the notes after it and adds no rows itself.
            if (w.empty()) continue;
        }
        if (dur == 0) fail(c, word, "pattern " + name + " needs /N before its first note");
        if (w == "r") {
            p.bytes.push_back(0xc0);
        } else {
            int n = parse_note(w);
            if (n < 0) fail(c, word, "not a note: " + w);
            if (!have_inst) fail(c, word, "pattern " + name + " needs @inst before its first note");
            p.bytes.push_back(static_cast<uint8_t>(n));
            // The lowest and highest note are kept untransposed; compile_order adds the
            // transposition of each use to them.
            p.low = std::min(p.low, n);
            p.high = std::max(p.high, n);
        }
        p.rows += dur;
    }
    // A pattern made up of nothing but "@", "~" and "/N" words would take no time, and is refused
    // too.
    if (p.rows == 0) fail(c, head, "empty pattern " + name);
    p.bytes.push_back(0xff);
    if (c.pattern_index.count(name)) fail(c, b.head.words[1], "pattern defined twice");
    // Order list bytes from 0xc0 up are transpositions or the end mark, so pattern numbers must
    // not go beyond 0xbf.
    if (c.parts.patterns.size() == 0xc0) fail(c, head, "more than 192 patterns");
    c.pattern_index[name] = static_cast<int>(c.parts.patterns.size());
    c.parts.patterns.push_back(p);
}

// v1 NAME NAME*2 t+5 NAME | NAME ...
void compile_order(Context& c, const Line& l, TuneSong& song, int voice) {
    std::vector<uint8_t>& out = song.order[voice];
    // `intro` stays -1 until a loop mark is seen; afterwards it holds the rows before the mark.
    int trans = 0, rows = 0, loop_index = 0, intro = -1;
    const Word& head = l.words[0];
    // Refuses `bytes` more patterns or transpositions at `word` once the list is full.
    auto room = [&](const Word& word, std::size_t bytes) {
        const std::size_t items = out.size() - (intro >= 0 ? 1 : 0);  // the loop mark's byte is set aside
        if (items + bytes > MAX_ORDER_ITEMS)
            fail(c, word,
                 "order list longer than " + std::to_string(MAX_ORDER_BYTES) + " bytes: at most " +
                     std::to_string(MAX_ORDER_ITEMS) + " patterns and transpositions");
    };
    for (const Word& word : expand_rest(c, l)) {
        const std::string& w = word.text;
        if (w == "|") {
            if (intro >= 0) fail(c, word, "two loop marks");
            intro = rows;
            loop_index = static_cast<int>(out.size());
            // The transposition is written again at the loop point, because the jump back arrives
            // with the one in force at the end of the list. With patterns a, b and c, "t+5 a | b
            // t0 c" gives d5 a d5 b d0 c ff 02.
            out.push_back(static_cast<uint8_t>(0xd0 + trans));
            continue;
        }
        if (w[0] == 't' && w.size() > 1 && (w[1] == '+' || w[1] == '-' || w[1] == '0')) {
            // The range puts the byte between 0xc0 and 0xfe, above the pattern numbers and clear
            // of the end mark 0xff.
            trans = ranged(c, word, w.substr(1), -16, 46);
            room(word, 1);
            out.push_back(static_cast<uint8_t>(0xd0 + trans));
            continue;
        }
        std::string name = w;
        int times = 1;
        auto star = w.find('*');
        if (star != std::string::npos) {
            name = w.substr(0, star);
            times = ranged(c, word, w.substr(star + 1), 1, 64);
        }
        auto it = c.pattern_index.find(name);
        if (it == c.pattern_index.end()) fail(c, word, "unknown pattern " + tool_io::quoted(name));
        const Pattern& p = c.parts.patterns[it->second];
        // Tested at every use, since one pattern may appear under several transpositions.
        if (p.low + trans < 0 || p.high + trans > NOTE_TOP) fail(c, word, name + " transposed out of the note range");
        room(word, static_cast<std::size_t>(times));
        for (int t = 0; t < times; ++t) {
            out.push_back(static_cast<uint8_t>(it->second));
            rows += p.rows;
        }
    }
    if (rows == 0) fail(c, head, "empty order list");
    if (intro < 0) {
        intro = 0;
        // `loop_index` is still 0, which is where this byte lands, so the loop returns to it.
        out.insert(out.begin(), 0xd0);  // start untransposed at every pass
    }
    out.push_back(0xff);
    out.push_back(static_cast<uint8_t>(loop_index));
    if (voice == 0) {
        song.intro_rows = intro;
        // Voice 1 sets the lengths, and the other two must match it in both parts; otherwise the
        // voices would drift apart when they loop.
        song.loop_rows = rows - intro;
    } else if (song.intro_rows != intro || song.loop_rows != rows - intro) {
        fail(c, head,
             "voice " + std::to_string(voice + 1) + " has " + std::to_string(intro) + "+" +
                 std::to_string(rows - intro) + " rows, voice 1 " + std::to_string(song.intro_rows) + "+" +
                 std::to_string(song.loop_rows));
    }
}

int filter_ref(const Context& c, const Word& name) {
    // 0 is the "filter off" program that compile_tune adds before any named filter.
    if (name.text == "none") return 0;
    auto it = c.filter_index.find(name.text);
    if (it == c.filter_index.end()) fail(c, name, "unknown filter " + tool_io::quoted(name.text));
    return it->second;
}

// song speed A [B] volume V filter NAME, then v1/v2/v3 lines.
TuneSong parse_song(Context& c, const Block& b) {
    TuneSong s;
    const std::vector<Word>& h = b.head.words;
    std::set<std::string> given;
    for (std::size_t i = 1; i < h.size(); ++i) {
        const std::string& k = h[i].text;
        if (k != "speed" && k != "volume" && k != "filter") fail(c, h[i], "unknown song key " + tool_io::quoted(k));
        if (!given.insert(k).second) fail(c, h[i], tool_io::quoted(k) + " given twice");
        if (i + 1 >= h.size()) fail(c, h[i], k + " needs a value");
        if (k == "speed") {
            // One value serves both even and odd rows. A following word that starts with a digit
            // is taken as the second speed, so "speed 7 5" alternates between 7 and 5 ticks.
            s.speed1 = s.speed2 = ranged(c, h[++i], 2, 31);
            if (i + 1 < h.size() && std::isdigit(static_cast<unsigned char>(h[i + 1].text[0])))
                s.speed2 = ranged(c, h[++i], 2, 31);
        } else if (k == "volume") {
            s.volume = ranged(c, h[++i], 0, 15);
        } else {
            s.filter = filter_ref(c, h[++i]);
        }
    }
    bool seen[3] = {false, false, false};
    for (const Line& l : b.body) {
        const std::string& k = l.words[0].text;
        if (k.size() != 2 || k[0] != 'v' || k[1] < '1' || k[1] > '3') fail(c, l.words[0], "expected v1, v2 or v3");
        int v = k[1] - '1';
        if (seen[v]) fail(c, l.words[0], tool_io::quoted(k) + " given twice");
        seen[v] = true;
        // compile_order compares voices 2 and 3 with the row counts voice 1 leaves in the song, so
        // voice 1 has to be compiled first.
        if (v != 0 && !seen[0]) fail(c, l.words[0], "v1 comes first");
        compile_order(c, l, s, v);
    }
    if (!seen[0] || !seen[1] || !seen[2]) fail(c, h[0], "a song needs v1, v2 and v3");
    // This needs the row counts from compile_order, so it can run only after the voices are read.
    if (song_seconds(s) > MAX_SONG_SECONDS)
        fail(c, h[0],
             "the song plays " + std::to_string(static_cast<long>(song_seconds(s))) + " s before it loops, at most " +
                 std::to_string(static_cast<int>(MAX_SONG_SECONDS)));
    return s;
}

// Must run after the last block is read, when every filter name is known, and before the tune data
// is generated.
void resolve_instrument_filters(Context& c) {
    for (Instrument& ins : c.parts.instruments)
        if (!ins.filter_name.empty()) ins.filter = filter_ref(c, {ins.filter_name, ins.filter_line, ins.filter_column});
}

// Words are joined with single spaces, so runs of blanks collapse and a trailing comment is gone.
std::string rest_of_line(const Line& l) {
    std::string text;
    for (std::size_t i = 1; i < l.words.size(); ++i) text += (i > 1 ? " " : "") + l.words[i].text;
    return text;
}

// The instruments whose notes start within the first `rows` rows of a song,
// read from the compiled order lists and patterns (byte codes of player.asm).
std::vector<bool> struck_in_first_rows(const TuneParts& parts, const TuneSong& song, int rows) {
    std::vector<bool> struck(parts.instruments.size(), false);
    for (const std::vector<uint8_t>& order : song.order) {
        int row = 0;
        // The walk ends at the end mark and does not follow the loop, so a list shorter than
        // `rows` is read for one pass.
        for (std::size_t o = 0; o < order.size() && row < rows && order[o] != 0xff; ++o) {
            if (order[o] >= 0xc0) continue;  // a transposition
            const std::vector<uint8_t>& bytes = parts.patterns[order[o]].bytes;
            int ins = -1, dur = 0;
            for (std::size_t i = 0; i < bytes.size() && row < rows && bytes[i] != 0xff; ++i) {
                const uint8_t b = bytes[i];
                // The number has to be skipped, or filter program 5 would be taken for the note
                // f0.
                if (b == 0xc1) ++i;  // a filter program and its number
                else if (b >= 0x60 && b < 0x80) ins = b - 0x60;
                else if (b >= 0x80 && b < 0xc0) dur = b - 0x80 + 1;
                else if (b == 0xc0 || b <= NOTE_TOP) {
                    // The loop tests `row` before reading a byte, so with 16 rows a note at row 15
                    // counts and one at row 16 does not.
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
    const std::vector<Word>& w = l.words;
    const std::string& k = w[0].text;
    // A misspelt block keyword ("so\u200Bng") is found at its own line, not at the block's first row.
    static const std::set<std::string> HEADER_KEYS = {"title",    "load",  "irq",  "layout",
                                                      "released", "style", "beat", "bar"};
    if (!HEADER_KEYS.count(k)) fail(c, w[0], "unknown or malformed line " + tool_io::quoted(k));
    if (!b.body.empty()) fail(c, b.body[0].words[0], tool_io::quoted(k) + " takes no indented lines");
    // A second setting would silently win over the first.
    if (!c.settings_given.insert(k).second) fail(c, w[0], tool_io::quoted(k) + " given twice");
    if (k == "title" && w.size() == 2) {
        t.credit_key = w[1].text;
        t.title_line = w[1].line;
        t.title_column = w[1].column;
    } else if (k == "load" && w.size() == 2) {
        t.load = static_cast<uint16_t>(ranged(c, w[1], 0x0400, 0xf000));
        // Kept because the check against "irq yes" comes after all blocks, when the line itself is
        // no longer at hand.
        t.load_line = w[1].line;
        t.load_column = w[1].column;
    } else if (k == "irq" && w.size() == 2 && (w[1].text == "yes" || w[1].text == "no")) {
        t.irq = w[1].text == "yes";
    } else if (k == "layout" && w.size() == 2 && (w[1].text == "code" || w[1].text == "data")) {
        t.data_first = w[1].text == "data";
    } else if (k == "released" && w.size() >= 2) {
        t.released = rest_of_line(l);
        // This measures the rejoined text, not the text as it was typed.
        if (t.released.size() > 32) fail(c, w[1], "the released text has at most 32 bytes");
    } else if (k == "style" && w.size() >= 2) {
        t.style = rest_of_line(l);
    } else if (k == "beat" && w.size() == 2) {
        t.beat_rows = ranged(c, w[1], 1, 64);
    } else if (k == "bar" && w.size() == 2) {
        t.bar_rows = ranged(c, w[1], 1, 256);
    } else {
        // Reached by a known key with unfitting values, such as "irq maybe".
        fail(c, w[0], "unknown or malformed line " + tool_io::quoted(k));
    }
}

}  // namespace

CompiledTune compile_tune(const std::string& text, const std::string& name) {
    Context c;
    c.parts.name = name;
    // Has to come before any filter is parsed, so that named filters are numbered from 1.
    c.parts.filters.push_back(FilterProgram{});  // program 0: filter off
    CompiledTune t;
    t.released = "2010 Veldrane Staff";
    std::vector<Block> songs;
    const std::vector<Block> blocks = group_blocks(c, split_lines(c, text));
    for (const Block& b : blocks) {
        const std::string& k = b.head.words[0].text;
        if (k == "inst") parse_instrument(c, b);
        else if (k == "filter") parse_filter(c, b);
        else if (k == "pattern") parse_pattern(c, b);
        else if (k == "song") {
            if (songs.size() == MAX_SONGS)
                fail(c, b.head.words[0], "more than " + std::to_string(MAX_SONGS) + " songs");
            // Songs are only collected here and compiled after the loop, so a song may stand above
            // the patterns it plays.
            songs.push_back(b);
        } else parse_header_line(c, t, b);
    }
    resolve_instrument_filters(c);
    for (const Block& b : songs) t.songs.push_back(parse_song(c, b));
    // A missing line has no place of its own, so the message points at the start of the source.
    if (t.credit_key.empty()) fail(c, 1, 1, "no title line");
    if (t.songs.empty()) fail(c, 1, 1, "no song");
    if (t.irq && t.load >= 0xa000)
        fail(c, t.load_line, t.load_column, "an interrupt-driven tune must load below $a000");
    t.data_asm = tune_data_asm(c.parts, t.songs);
    // The bar length is final by now, whichever line set it, and the check above ensures there is
    // a first song.
    const std::vector<bool> struck = struck_in_first_rows(c.parts, t.songs[0], t.bar_rows);
    for (std::size_t i = 0; i < c.parts.instruments.size(); ++i) {
        t.instruments.push_back(c.parts.instruments[i].name);
        if (struck[i]) t.intro_instruments.push_back(c.parts.instruments[i].name);
    }
    return t;
}

// A minute has 50 * 60 = 3000 ticks. Speeds 6 and 6 with 4 rows per beat make 24 ticks per beat,
// so 125 beats. The tune must have at least one song.
double beats_per_minute(const CompiledTune& t) {
    const TuneSong& s = t.songs[0];
    return 50.0 * 60.0 / ((s.speed1 + s.speed2) / 2.0 * t.beat_rows);
}

// A row is taken at the mean of the two speeds: 64 rows at 7 and 5 ticks are 64 * 12 / 2 = 384
// ticks, or 7.68 seconds.
double song_seconds(const TuneSong& s) { return (s.intro_rows + s.loop_rows) * (s.speed1 + s.speed2) / 2.0 / 50.0; }

// The same sum without the intro: with 16 intro rows and 64 loop rows, only the 64 count.
double loop_seconds(const TuneSong& s) { return s.loop_rows * (s.speed1 + s.speed2) / 2.0 / 50.0; }

}  // namespace sid
