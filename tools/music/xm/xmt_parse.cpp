/*
 * Reads .xmt text into a Song in two stages. The text is first cut into words that remember their
 * line and column; then each statement is handled in source order, and tracks are expanded into
 * cells at once. Pattern and order statements are only collected, and are resolved after the last
 * line, so they may name tracks and patterns that come later. Reader carries the source name and
 * the aliases to the free functions, while Parser holds the song being built. The first error
 * throws with its position and ends the parse.
 */
#include "xmt_parse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "credits.h"
#include "synth.h"
#include "music_io.h"
#include "tool_io.h"

namespace xmt {
namespace {

// A word of the source and where it starts; a quoted string is one word,
// without its quotes.
struct Word {
    std::string text;
    Place at;
};

// Holds at least one word, because split_lines drops blank and comment-only lines. The parser
// reads words[0] without checking.
struct Line {
    std::vector<Word> words;
};

// A track as written: its cells in row order, not yet transposed, and where
// each instrument it plays is first named.
struct Track {
    std::vector<Cell> cells;
    // The first place wins, as entries are added with emplace and insert. It is kept because the
    // check that the instrument exists comes only when a pattern uses the track.
    std::map<int, Place> instrument_uses;
};

struct Reader {
    std::string source;
    // Filled as alias statements are met and used while tracks are expanded, so an alias has to
    // stand before the tracks that use it.
    std::map<std::string, std::string> aliases;  // "K" -> "A-3@4"
    // Being noreturn, it lets callers go on as if the tested condition held, and lets chord_number
    // end without a return.
    [[noreturn]] void fail(const Place& at, const std::string& what) const {
        throw std::runtime_error(tool_io::place(source, at.line, at.column) + ": " + what);
    }
    [[noreturn]] void fail(const Word& w, const std::string& what) const { fail(w.at, what); }
};

std::vector<Word> split_words(const std::string& text, int number, const Reader& r) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const Place at{number, static_cast<int>(i) + 1};
        // The cast matters: isspace on a negative char is undefined, and bytes above 127 can be
        // negative.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // Tested only where a word starts, so the '#' in "C#4" belongs to the note.
        if (c == '#') break;  // comment to end of line
        // There are no escapes: the string ends at the next quote on the same line, and an empty
        // string still makes a word. Its position is that of the opening quote.
        if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) r.fail(at, "unterminated string");
            words.push_back({text.substr(i + 1, end - i - 1), at});
            i = end + 1;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        words.push_back({text.substr(i, end - i), at});
        i = end;
    }
    return words;
}

std::vector<Line> split_lines(const std::string& text, const Reader& r) {
    std::vector<Line> lines;
    int number = 0;
    // The bound is <= so that text after the last newline is read too. When the text ends in a
    // newline, this gives one more empty line, which is dropped below.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        std::size_t at = 0;
        // Blank lines count too, or the positions in messages would drift from the source.
        ++number;
        if (const std::string problem = tool_io::text_problem(line, music_io::MAX_LINE_LENGTH, at); !problem.empty())
            r.fail({number, static_cast<int>(at) + 1}, problem);
        Line l{split_words(line, number, r)};
        if (!l.words.empty()) lines.push_back(std::move(l));
        start = end + 1;
    }
    return lines;
}

// Takes an optional sign and decimal digits, nothing else, and fails unless the value lies in
// lo..hi, both included.
int to_int(const std::string& s, const Place& at, const Reader& r, int lo, int hi) {
    const std::size_t sign = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    std::string digits = s.substr(sign);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        r.fail(at, "expected a whole number, got " + tool_io::quoted(s));
    // Leading zeros go first, so that the digit count below measures the size of the number. The
    // last digit stays: "007" becomes "7" and "000" becomes "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // Ten digits or more are outside every range here, and would overflow.
    const long long magnitude = digits.size() > 9 ? 10000000000LL : std::atoll(digits.c_str());
    const long long v = s[0] == '-' ? -magnitude : magnitude;
    if (v < lo || v > hi)
        r.fail(at, tool_io::quoted(s) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}
int to_int(const Word& w, const Reader& r, int lo, int hi) { return to_int(w.text, w.at, r, lo, hi); }

// A decimal number that is finite: "nan", "inf" and "1e999" are refused here.
double to_double(const std::string& s, const Place& at, const Reader& r) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    const bool whole = !s.empty() && *end == '\0';
    // Tested before the characters are, so that "inf" is reported as not finite rather than as not
    // a number.
    if (whole && !std::isfinite(v)) r.fail(at, tool_io::quoted(s) + " is not a finite number");
    // strtod also takes hexadecimal and leading blanks; the character list refuses both, so "0x10"
    // fails here.
    if (!whole || s.find_first_not_of("+-.0123456789eE") != std::string::npos)
        r.fail(at, "expected a number, got " + tool_io::quoted(s));
    return v;
}

// Chord names of pad waves, in the numbering the synthesiser uses.
double chord_number(const std::string& name, const Place& at, const Reader& r) {
    // The position in this table is the number that chord_ratios in synth.cpp switches on: "min"
    // is 2 and gives 1/1, 6/5, 3/2. The two must change together.
    static const char* CHORDS[] = {"none", "maj", "min", "maj7", "min7", "sus2", "fifth"};
    for (int i = 0; i < 7; ++i)
        if (name == CHORDS[i]) return i;
    r.fail(at, "unknown chord " + tool_io::quoted(name) + " (maj, min, maj7, min7, sus2, fifth)");
}

// XM effects run past the hex digits: 0-9 and then A-Z, in either case, make 0..35, so 'R' is 27.
// Anything else gives -1.
int effect_number(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int u = std::toupper(static_cast<unsigned char>(c));
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    return -1;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int u = std::toupper(static_cast<unsigned char>(c));
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// The first "$name" in a message that is not one of the variables the
// writer replaces, or "".
std::string unknown_variable(const std::string& message) {
    static const std::set<std::string> known = {"title", "composer", "handle", "source"};
    for (std::size_t at = message.find('$'); at != std::string::npos; at = message.find('$', at + 1)) {
        // A '$' at the end or before something other than a letter is plain text, as in "$5".
        if (at + 1 == message.size() || !std::isalpha(static_cast<unsigned char>(message[at + 1]))) continue;
        std::size_t end = at + 1;
        while (end < message.size() && std::isalnum(static_cast<unsigned char>(message[end]))) ++end;
        // A known name may run on into the text: "$titles" is "$title" and "s".
        bool found = false;
        // Matching by prefix agrees with the writer, which replaces the variable wherever its text
        // occurs. compare stops at the end of the message, so a short rest is no danger.
        for (const std::string& k : known) found = found || message.compare(at + 1, k.size(), k) == 0;
        if (!found) return message.substr(at, end - at);
    }
    return "";
}

// One row token: [note|.|off][@ins][vVOL][:EPP][*N]. `tok` is the word with
// any alias replaced; errors point at the word as written. Returns the repeat count.
int parse_cell(const std::string& tok, const Word& w, int& current_ins, Cell& cell, const Reader& r) {
    // An empty token, possible from a quoted "", matches neither marker and is too short for a
    // note, so it ends in the "bad row" error.
    std::size_t i = 0;
    if (tok[0] == '.') {
        i = 1;
    } else if (tok.compare(0, 3, "off") == 0 || tok.compare(0, 2, "==") == 0) {
        cell.note = NOTE_OFF;
        i = tok[0] == 'o' ? 3 : 2;
    } else {
        // A note name is exactly three characters, such as "A-3"; parse_note_name gives 0 for
        // anything else.
        cell.note = tok.size() >= 3 ? parse_note_name(tok.substr(0, 3)) : 0;
        if (cell.note == 0) r.fail(w, "bad row " + tool_io::quoted(w.text));
        i = 3;
    }
    bool explicit_ins = false;
    int repeat = 1;
    // Suffixes may come in any order; when a kind is repeated, the later one overwrites the
    // earlier.
    while (i < tok.size()) {
        const char kind = tok[i++];
        if (kind == ':') {
            // i has just stepped past the ':' and is at most tok.size(), so the unsigned
            // subtraction cannot wrap.
            if (tok.size() - i < 3) r.fail(w, "effect needs a letter and two hex digits: " + tool_io::quoted(w.text));
            // The effect has a fixed width of three characters, so a digit in it is not taken for
            // a suffix value. ":R1F" gives effect 27 and parameter 1 * 16 + 15 = 31.
            cell.effect = effect_number(tok[i]);
            const int hi = hex_digit(tok[i + 1]), lo = hex_digit(tok[i + 2]);
            if (cell.effect < 0 || hi < 0 || lo < 0) r.fail(w, "bad effect in " + tool_io::quoted(w.text));
            cell.param = hi * 16 + lo;
            i += 3;
            continue;
        }
        std::size_t end = i;
        while (end < tok.size() && std::isdigit(static_cast<unsigned char>(tok[end]))) ++end;
        const std::string digits = tok.substr(i, end - i);
        if (digits.empty()) r.fail(w, "bad row " + tool_io::quoted(w.text));
        if (kind == '@') {
            // Changes the caller's variable, so later notes of the track without '@' play this
            // instrument too. This holds on an empty row as well: ".@3" selects 3 for what
            // follows.
            current_ins = to_int(digits, w.at, r, 1, 128);
            cell.instrument = current_ins;
            explicit_ins = true;
        } else if (kind == 'v') {
            // The volume column holds 0x10..0x50 for volumes 0..64. The offset keeps "v0" apart
            // from 0, which means no volume given: "v40" is stored as 56.
            cell.volume = 0x10 + to_int(digits, w.at, r, 0, 64);
        } else if (kind == '*') {
            repeat = to_int(digits, w.at, r, 1, MAX_ROWS);
        } else {
            r.fail(w, "bad row " + tool_io::quoted(w.text));
        }
        i = end;
    }
    // Only real notes, 1..96, inherit the track's instrument. An empty row must not, since an
    // instrument number there would be written to the module.
    if (cell.note >= 1 && cell.note <= 96 && !explicit_ins) {
        if (current_ins == 0) r.fail(w, "a note before the track names an instrument");
        cell.instrument = current_ins;
    }
    return repeat;
}

// A row token that starts with an alias name followed by nothing or by a
// suffix (v, :, *, @) stands for the alias's token with that suffix.
std::string apply_alias(const std::string& tok, const Reader& r) {
    // The longest fitting name wins, so with aliases "K" and "K@2" the token "K@2v30" uses the
    // second. The order of the map does not matter.
    std::string best;
    for (const auto& [name, value] : r.aliases) {
        if (tok.compare(0, name.size(), name) != 0 || name.size() <= best.size()) continue;
        if (tok.size() == name.size() || std::string("v:*@").find(tok[name.size()]) != std::string::npos) best = name;
    }
    // With "K" standing for "A-3@4", "Kv40" becomes "A-3@4v40". The result is not looked up again,
    // so aliases do not chain and cannot loop.
    return best.empty() ? tok : r.aliases.at(best) + tok.substr(best.size());
}

void append(std::vector<Cell>& out, const std::vector<Cell>& cells, int times, const Word& w, const Reader& r) {
    // Neither factor exceeds MAX_ROWS, because a group's cells were themselves gathered under this
    // limit, so the product stays small.
    if (out.size() + cells.size() * static_cast<std::size_t>(times) > MAX_ROWS)
        r.fail(w, "the track grows past " + std::to_string(MAX_ROWS) + " rows");
    for (int t = 0; t < times; ++t) out.insert(out.end(), cells.begin(), cells.end());
}

// Expands the words of a track body, with "{ ... }*N" groups, into cells.
// Inside a group it returns at the closing brace with the group's repeat
// count. Depth and length are checked before anything is copied.
int expand_track(const std::vector<Word>& words, std::size_t& pos, int& current_ins, Track& out, const Reader& r,
                 int depth, const Word* open) {
    // `pos` is shared with the nested calls: each returns with it just past its closing brace, and
    // the caller carries on from there.
    while (pos < words.size()) {
        const Word& w = words[pos++];
        // A bar line is there for the reader of the source and makes no row.
        if (w.text == "|") continue;
        if (w.text == "{") {
            // Refused before the call below, which bounds the recursion whatever the input.
            if (depth == MAX_GROUP_DEPTH) r.fail(w, "groups nested deeper than " + std::to_string(MAX_GROUP_DEPTH));
            Track group;
            // A group is expanded once and its cells are then copied, so each round plays the same
            // instruments. With instrument 1 current, "{ C-4 D-4@2 }*2" plays C-4 with 1 both
            // times, yet a note after the group uses 2.
            const int times = expand_track(words, pos, current_ins, group, r, depth + 1, &w);
            append(out.cells, group.cells, times, w, r);
            // insert leaves existing entries alone, so an instrument already named before the
            // group keeps its earlier place.
            out.instrument_uses.insert(group.instrument_uses.begin(), group.instrument_uses.end());
            continue;
        }
        if (w.text[0] == '}') {
            if (depth == 0) r.fail(w, "'}' without '{'");
            if (w.text.size() == 1) return 1;
            if (w.text[1] != '*') r.fail(w, "a group ends with '}' or '}*N'");
            // "}*4" returns 4 to the call that met the opening brace, which does the copying.
            return to_int(w.text.substr(2), w.at, r, 1, MAX_ROWS);
        }
        Cell cell;
        // The original word goes along with the expanded token, so errors quote and locate what
        // the source says.
        const int repeat = parse_cell(apply_alias(w.text, r), w, current_ins, cell, r);
        if (cell.instrument != 0) out.instrument_uses.emplace(cell.instrument, w.at);
        append(out.cells, {cell}, repeat, w, r);
    }
    // The words ran out inside a group, and the opening brace is the useful place to point at.
    // `open` is null only for the call from track_block.
    if (open) r.fail(*open, "'{' without '}'");
    return 1;
}

// One parse, one Parser: the blocks and header lines fill it in source order, then build_patterns
// and build_orders turn what was collected into the song's final lists.
struct Parser {
    Reader r;
    Song song;
    std::map<std::string, Track> tracks;
    std::set<std::string> settings_given;
    // Kept whole until all lines are read, because a pattern needs the final `rows`, `channels`
    // and tracks.
    std::vector<Line> pattern_lines;
    std::vector<Word> order_names;
    // One length serves all patterns; each track used must match it exactly.
    int rows = 64;
    // The range check against the envelope comes at the end of the block, when the word itself is
    // no longer at hand.
    Place index_at;  // the last envelope sustain or loop index read

    void instrument_line(Instrument& ins, const Line& line) {
        const auto& w = line.words;
        const std::string& key = w[0].text;
        // `n` counts the values without the keyword. The 'wave', 'harmonics' and 'envelope' lines
        // vary in length and check themselves.
        auto need = [&](std::size_t n) {
            if (w.size() != n + 1) r.fail(w[0], tool_io::quoted(key) + " takes " + std::to_string(n) + " value(s)");
        };
        if (key == "wave") {
            wave_line(ins, w);
        } else if (key == "harmonics") {
            if (w.size() < 2 || w.size() > 65) r.fail(w[0], "'harmonics' takes 1 to 64 amplitudes");
            for (std::size_t i = 1; i < w.size(); ++i) {
                const double a = to_double(w[i].text, w[i].at, r);
                if (a < -1 || a > 1) r.fail(w[i], "a harmonic's amplitude is -1..1, got " + tool_io::quoted(w[i].text));
                ins.harmonics.push_back(a);
            }
        } else if (key == "volume") {
            need(1);
            ins.volume = to_int(w[1], r, 0, 64);
        } else if (key == "pan") {
            need(1);
            ins.panning = to_int(w[1], r, 0, 255);
        } else if (key == "fadeout") {
            need(1);
            ins.fadeout = to_int(w[1], r, 0, 4095);
        } else if (key == "envelope") {
            parse_envelope(ins, w);
        } else if (key == "sustain") {
            need(1);
            // An envelope has at most 12 points, so 11 is the highest index possible. Whether that
            // point exists is tested in instrument_block, as the envelope line may still follow.
            ins.sustain = to_int(w[1], r, 0, 11);
            index_at = w[1].at;
        } else if (key == "loop") {
            need(2);
            ins.loop_start = to_int(w[1], r, 0, 11);
            // Reading the end with the start as its lower bound rules out a backward loop; a loop
            // on a single point is allowed.
            ins.loop_end = to_int(w[2], r, ins.loop_start, 11);
            index_at = w[2].at;
        } else if (key == "vibrato") {
            need(4);
            ins.vib_type = to_int(w[1], r, 0, 3);
            ins.vib_sweep = to_int(w[2], r, 0, 255);
            ins.vib_depth = to_int(w[3], r, 0, 15);
            ins.vib_rate = to_int(w[4], r, 0, 63);
        } else {
            r.fail(w[0], "unknown instrument setting " + tool_io::quoted(key));
        }
    }

    // "wave KIND key=value ...": every setting is checked against the wave's
    // own list and range here, and the whole recipe once it is complete.
    void wave_line(Instrument& ins, const std::vector<Word>& w) {
        if (w.size() < 2) r.fail(w[0], "'wave' needs a kind");
        if (!ins.wave.empty()) r.fail(w[0], "a second 'wave' line");
        if (!is_wave(w[1].text)) r.fail(w[1], "unknown wave " + tool_io::quoted(w[1].text));
        ins.wave = w[1].text;
        for (std::size_t i = 2; i < w.size(); ++i) {
            const std::size_t eq = w[i].text.find('=');
            if (eq == std::string::npos) r.fail(w[i], "wave settings are key=value: " + tool_io::quoted(w[i].text));
            const std::string name = w[i].text.substr(0, eq), value = w[i].text.substr(eq + 1);
            // Points errors at the value instead of the key: for "duty=0.5" at column 6, '=' is at
            // offset 4 and the value at column 6 + 4 + 1 = 11.
            const Place value_at{w[i].at.line, w[i].at.column + static_cast<int>(eq) + 1};
            if (ins.params.count(name)) r.fail(w[i], tool_io::quoted(name) + " given twice");
            const double v = name == "chord" ? chord_number(value, value_at, r) : to_double(value, value_at, r);
            // The written text is passed along so that the message shows the source's own spelling
            // and not a reformatted number.
            if (const std::string p = setting_problem(ins.wave, name, v, value); !p.empty()) r.fail(w[i], p);
            ins.params[name] = v;
        }
        // Some limits depend on several settings together and can be judged only now. A major
        // chord with cycles=2 fails, for instance, since 2 * 5/4 is not a whole number of periods.
        if (const std::string p = recipe_problem(ins); !p.empty()) r.fail(w[1], p);
    }

    // "envelope t:v t:v ..." with optional "sustain N" and "loop A B" after the points.
    void parse_envelope(Instrument& ins, const std::vector<Word>& w) {
        for (std::size_t i = 1; i < w.size(); ++i) {
            // Without enough words after it, "sustain" or "loop" falls through to the point branch
            // and is refused there for lack of a colon.
            if (w[i].text == "sustain" && i + 1 < w.size()) {
                ins.sustain = to_int(w[++i], r, 0, 11);
                index_at = w[i].at;
            } else if (w[i].text == "loop" && i + 2 < w.size()) {
                ins.loop_start = to_int(w[++i], r, 0, 11);
                ins.loop_end = to_int(w[++i], r, ins.loop_start, 11);
                index_at = w[i].at;
            } else {
                const std::size_t colon = w[i].text.find(':');
                if (colon == std::string::npos)
                    r.fail(w[i], "envelope points are tick:value, got " + tool_io::quoted(w[i].text));
                if (ins.envelope.size() == 12) r.fail(w[i], "an envelope has 2 to 12 points");
                EnvelopePoint p{to_int(w[i].text.substr(0, colon), w[i].at, r, 0, 65535),
                                to_int(w[i].text.substr(colon + 1), w[i].at, r, 0, 64)};
                // Equal ticks are refused too, so each point lies strictly after the one before.
                if (!ins.envelope.empty() && p.tick <= ins.envelope.back().tick)
                    r.fail(w[i], "envelope ticks must rise");
                ins.envelope.push_back(p);
            }
        }
        if (ins.envelope.size() < 2) r.fail(w[0], "an envelope has 2 to 12 points");
    }

    // Takes the index of the opening line and returns that of its 'end' line; the loop in
    // parse_xmt then steps past it. The instrument joins the song only after all checks have
    // passed.
    std::size_t instrument_block(const std::vector<Line>& lines, std::size_t i) {
        const auto& head = lines[i].words;
        if (head.size() != 3) r.fail(head[0], "instrument NUMBER \"name\"");
        Instrument ins;
        // The upper bound is the count known at this point, so an 'instruments' line that raises
        // it has to come first.
        ins.number = to_int(head[1], r, 1, song.instrument_count);
        ins.name = head[2].text;
        if (ins.name.size() > 22) r.fail(head[2], "an instrument name has at most 22 characters");
        for (const auto& other : song.instruments)
            if (other.number == ins.number) r.fail(head[1], "instrument " + head[1].text + " defined twice");
        for (++i; i < lines.size() && lines[i].words[0].text != "end"; ++i) instrument_line(ins, lines[i]);
        if (i == lines.size()) r.fail(head[0], "instrument without 'end'");
        if (ins.wave.empty()) r.fail(head[0], "instrument " + head[1].text + " has no 'wave'");
        const int n = static_cast<int>(ins.envelope.size());
        // Indexes count from 0, so 4 points allow 0..3, and without an envelope each index given
        // is refused. loop_start needs no test because it is never above loop_end.
        if (ins.sustain >= n || ins.loop_end >= n) r.fail(index_at, "envelope point index past the last point");
        song.instruments.push_back(std::move(ins));
        return i;
    }

    std::size_t track_block(const std::vector<Line>& lines, std::size_t i) {
        const auto& head = lines[i].words;
        if (head.size() < 2 || head.size() > 3) r.fail(head[0], "track NAME [ins=N]");
        const std::string name = head[1].text;
        if (tracks.count(name)) r.fail(head[1], "track " + tool_io::quoted(name) + " defined twice");
        // 0 means that no instrument has been chosen yet; a note then has to name one itself.
        int current_ins = 0;
        if (head.size() == 3) {
            if (head[2].text.compare(0, 4, "ins=") != 0) r.fail(head[2], "track NAME [ins=N]");
            current_ins = to_int(head[2].text.substr(4), head[2].at, r, 1, 128);
        }
        // The lines are joined into one run of words, so a group may span lines and line breaks
        // carry no meaning.
        std::vector<Word> body;
        for (++i; i < lines.size() && lines[i].words[0].text != "end"; ++i)
            body.insert(body.end(), lines[i].words.begin(), lines[i].words.end());
        if (i == lines.size()) r.fail(head[0], "track without 'end'");
        std::size_t pos = 0;
        Track t;
        expand_track(body, pos, current_ins, t, r, 0, nullptr);
        // The length is not compared with `rows` here, as a later 'rows' line can still change it;
        // track_ref does that.
        tracks[name] = std::move(t);
        return i;
    }

    void header_line(const Line& line) {
        const auto& w = line.words;
        const std::string& key = w[0].text;
        // Checks the word count and then marks the key as given. The branches call it before they
        // touch w[1], which may not exist otherwise.
        auto one = [&]() -> const Word& {
            if (w.size() != 2) r.fail(w[0], tool_io::quoted(key) + " takes one value");
            // Every setting but the messages is given once: a second one
            // would silently win.
            if (key != "message" && !settings_given.insert(key).second)
                r.fail(w[0], tool_io::quoted(key) + " given twice");
            return w[1];
        };
        if (key == "title") {
            song.title_key = one().text;
            song.title_place = w[1].at;
        } else if (key == "tracker") {
            song.tracker_key = one().text;
            song.tracker_place = w[1].at;
        } else if (key == "message") {
            if (static_cast<int>(song.messages.size()) == MAX_PATTERNS) r.fail(w[0], "too many messages");
            song.messages.push_back(one().text);
            // Refused here, where the column is known; the writer would leave an unknown variable
            // standing in the text.
            if (const std::string unknown = unknown_variable(w[1].text); !unknown.empty())
                r.fail(w[1], "unknown variable " + tool_io::quoted(unknown) +
                                 " (a message knows $title, $composer, $handle, $source)");
            // Runs parallel to `messages`, index for index: the writer uses it to say which
            // message is too long or has no slot.
            song.message_places.push_back(w[1].at);
        } else if (key == "style") song.style = one().text;
        else if (key == "beat") song.beat_rows = to_int(one(), r, 1, MAX_ROWS);
        else if (key == "bar") song.bar_rows = to_int(one(), r, 1, MAX_ROWS);
        else if (key == "channels") song.channels = to_int(one(), r, 1, 32);
        else if (key == "tempo") song.tempo = to_int(one(), r, 1, 31);
        else if (key == "bpm") song.bpm = to_int(one(), r, 32, 255);
        else if (key == "rows") rows = to_int(one(), r, 1, MAX_ROWS);
        else if (key == "instruments") {
            song.instrument_count = to_int(one(), r, 1, 128);
            // Instruments may have been defined under a larger count, and one above the new count
            // would never be written.
            for (const auto& ins : song.instruments)
                if (ins.number > song.instrument_count)
                    r.fail(w[1], "instrument " + std::to_string(ins.number) + " is already defined above this count");
        } else if (key == "alias") {
            // Aliases are tried before notes, so a name that starts like a note, such as "C-4x",
            // is refused to keep notes from being taken over.
            if (w.size() != 3 || parse_note_name(w[1].text.substr(0, 3)) != 0) r.fail(w[0], "alias NAME TOKEN");
            const std::string& name = w[1].text;
            if (name[0] == '.' || name.compare(0, 2, "==") == 0 || name.compare(0, 3, "off") == 0)
                r.fail(w[1], "alias " + tool_io::quoted(name) + " reads as a row marker ('.', 'off' or '==')");
            if (!r.aliases.emplace(name, w[2].text).second)
                r.fail(w[1], "alias " + tool_io::quoted(name) + " given twice");
        } else if (key == "pattern") {
            if (static_cast<int>(pattern_lines.size()) == MAX_PATTERNS)
                r.fail(w[0], "more than " + std::to_string(MAX_PATTERNS) + " patterns");
            pattern_lines.push_back(line);
        } else if (key == "order") {
            // Several 'order' lines add up to one list, so the limit applies to the sum; the first
            // word is the keyword and does not count.
            if (order_names.size() + w.size() - 1 > MAX_ORDERS)
                r.fail(w[0], "the order list grows past " + std::to_string(MAX_ORDERS) + " entries");
            order_names.insert(order_names.end(), w.begin() + 1, w.end());
        } else r.fail(w[0], "unknown statement " + tool_io::quoted(key));
    }

    // The volume a note starts at: its volume column, else its sample's volume.
    int note_volume(const Cell& c) const {
        // Undoes the offset parse_cell adds: 0x30 is volume 32. An empty column is 0 and goes on
        // to the instrument's own volume.
        if (c.volume >= 0x10 && c.volume <= 0x50) return c.volume - 0x10;
        for (const auto& ins : song.instruments)
            if (ins.number == c.instrument) return ins.volume;
        return 64;
    }

    // "name", "name+5", "name-12", "name%50" or "name+5%50": a track, a
    // transposition in semitones and a level in percent of its note volumes.
    std::vector<Cell> track_ref(const Word& ref) {
        if (ref.text == "-") return std::vector<Cell>(static_cast<std::size_t>(rows));
        // The level must come last: in "name%50+5" the part after '%' is "50+5", which to_int
        // refuses.
        const std::size_t percent = ref.text.find('%');
        const int level = percent == std::string::npos ? 100 : to_int(ref.text.substr(percent + 1), ref.at, r, 0, 100);
        const std::string moved = ref.text.substr(0, percent);
        // Searching from the second character lets a name begin with a sign. One further in always
        // starts the shift, so a track named "a-b" cannot be referred to.
        const std::size_t sign = moved.find_first_of("+-", 1);
        const std::string name = moved.substr(0, sign);
        const int shift = sign == std::string::npos ? 0 : to_int(moved.substr(sign), ref.at, r, -96, 96);
        const auto it = tracks.find(name);
        if (it == tracks.end()) r.fail(ref, "no track " + tool_io::quoted(name));
        if (static_cast<int>(it->second.cells.size()) != rows)
            r.fail(ref, "track " + tool_io::quoted(name) + " has " + std::to_string(it->second.cells.size()) +
                            " rows, patterns have " + std::to_string(rows));
        // Checked at the point of use, when all instruments are known, but reported where the
        // track names the instrument. Tracks no pattern uses are not checked.
        for (const auto& use : it->second.instrument_uses) {
            const int number = use.first;
            const bool defined = std::any_of(song.instruments.begin(), song.instruments.end(),
                                             [&](const Instrument& ins) { return ins.number == number; });
            if (!defined) r.fail(use.second, "instrument " + std::to_string(number) + " is not defined");
        }
        // A copy, since the same track may be used again with another shift or level.
        std::vector<Cell> cells = it->second.cells;
        for (Cell& c : cells) {
            // Rows without a real note are neither moved nor scaled, so a volume on an empty row
            // stays as written.
            if (c.note < 1 || c.note > 96) continue;
            c.note += shift;
            if (c.note < 1 || c.note > 96) r.fail(ref, tool_io::quoted(ref.text) + " moves a note out of C-0..B-7");
            // Adding 50 rounds to the nearest: volume 33 at 50% is (1650 + 50) / 100 = 17, stored
            // as 0x21. At 100% the column is left alone, so the sample's own volume still applies.
            if (level != 100) c.volume = 0x10 + (note_volume(c) * level + 50) / 100;
        }
        return cells;
    }

    void build_patterns() {
        for (const Line& pl : pattern_lines) {
            const auto& w = pl.words;
            // The 2 stands for the keyword and the pattern's name.
            if (w.size() != static_cast<std::size_t>(2 + song.channels))
                r.fail(w[0], "pattern NAME and one track per channel (" + std::to_string(song.channels) + ")");
            for (const auto& p : song.patterns)
                if (p.name == w[1].text) r.fail(w[1], "pattern " + tool_io::quoted(w[1].text) + " defined twice");
            Pattern p;
            p.name = w[1].text;
            p.rows = rows;
            // Cells lie row by row, with all channels of a row together, which is the order the
            // writer packs them in. With 4 channels, row 2 of channel 1 is cell 9.
            p.cells.resize(static_cast<std::size_t>(rows * song.channels));
            for (int ch = 0; ch < song.channels; ++ch) {
                const auto cells = track_ref(w[static_cast<std::size_t>(2 + ch)]);
                for (int row = 0; row < rows; ++row)
                    p.cells[static_cast<std::size_t>(row * song.channels + ch)] = cells[static_cast<std::size_t>(row)];
            }
            song.patterns.push_back(std::move(p));
        }
    }

    // Has to run after build_patterns: a name is turned into its index in song.patterns, and the
    // list must be complete and in its final order.
    void build_orders() {
        for (const Word& name : order_names) {
            const auto it = std::find_if(song.patterns.begin(), song.patterns.end(),
                                         [&](const Pattern& p) { return p.name == name.text; });
            if (it == song.patterns.end()) r.fail(name, "no pattern " + tool_io::quoted(name.text));
            song.orders.push_back(static_cast<int>(it - song.patterns.begin()));
        }
        // There is no word to point at, so a default Place stands in for the position.
        if (song.orders.empty()) r.fail(Place{}, "no 'order' statement: the order list needs 1 to 256 entries");
    }
};

}  // namespace

// Numbers run from 1 for C-0 to 96 for B-7, with 0 for text that is not a note. "C-4" is 4 * 12 +
// 0 + 1 = 49 and "A-3" is 3 * 12 + 9 + 1 = 46. Capitals are required.
int parse_note_name(const std::string& name) {
    static const char* NOTE_NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
    if (name.size() != 3 || name[2] < '0' || name[2] > '7') return 0;
    for (int i = 0; i < 12; ++i)
        if (name.compare(0, 2, NOTE_NAMES[i]) == 0) return (name[2] - '0') * 12 + i + 1;
    return 0;
}

Song parse_xmt(const std::string& text, const std::string& source_name) {
    Parser p;
    p.r.source = source_name;
    // The song carries the name onward, as the writer needs it for its own error positions and for
    // $source.
    p.song.source_name = source_name;
    const std::vector<Line> lines = split_lines(text, p.r);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& key = lines[i].words[0].text;
        // The block moves i to its 'end' line, and the loop's ++i then goes to the next statement.
        if (key == "instrument") i = p.instrument_block(lines, i);
        else if (key == "track") i = p.track_block(lines, i);
        else p.header_line(lines[i]);
    }
    if (p.song.title_key.empty()) p.r.fail(Place{}, "no 'title' statement");
    p.build_patterns();
    p.build_orders();
    // Duplicates were refused earlier, so the numbers give one definite order, whatever order the
    // source defines the instruments in.
    std::sort(p.song.instruments.begin(), p.song.instruments.end(),
              [](const Instrument& a, const Instrument& b) { return a.number < b.number; });
    return p.song;
}

}  // namespace xmt
