/*
 * Reads a skin file of "key = value" lines against a fixed table of rules and hands the painters
 * typed values by key. parse_skin_params puts a Cursor on each line, finds the rule for its key
 * and lets read_value turn the rest into a SkinParam. Once the lines are read, it makes sure that
 * every key of the table was given, then that no two buttons of a skin overlap. The getters at the
 * end count on that completeness. The code also counts on fail not to return, since the lines
 * after a failed test use what was tested.
 */
#include "skin_params.h"

#include <algorithm>
#include <stdexcept>

#include "source_text.h"

namespace art {
namespace {

enum class Kind { Integer, Colour, Text, Button };

// What a key holds: an integer in lo..hi, a colour, a text of lo..hi
// printable ASCII characters, or a button (a caption of lo..hi characters,
// then x y w h).
struct Rule {
    std::string key;
    Kind kind;
    // A colour leaves both at 0 and does not use them, as read_value sets the channel range
    // itself.
    int lo = 0, hi = 0;
};

// The table is built on the first call and never changes afterwards, so the pointers that rule_for
// gives out stay valid.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = [] {
        std::vector<Rule> t = {
            {"grunge.seed", Kind::Integer, 0, 1000000},
            {"grunge.steel", Kind::Colour},
            {"grunge.panel", Kind::Colour},
            {"grunge.rust", Kind::Colour},
            {"grunge.face", Kind::Colour},
            {"grunge.caption", Kind::Colour},
            {"grunge.scratches", Kind::Integer, 0, 5000},
            {"grunge.rivet_spacing", Kind::Integer, 16, 400},
            {"grunge.stamp", Kind::Text, 1, 24},
            {"grunge.footer", Kind::Text, 0, 60},
            {"carbon.seed", Kind::Integer, 0, 1000000},
            {"carbon.weave_dark", Kind::Colour},
            {"carbon.weave_light", Kind::Colour},
            {"carbon.panel", Kind::Colour},
            {"carbon.accent", Kind::Colour},
            {"carbon.face", Kind::Colour},
            {"carbon.caption", Kind::Colour},
            {"carbon.banner", Kind::Text, 1, 10},
            {"carbon.footer", Kind::Text, 0, 60},
            {"carbon.tag", Kind::Text, 0, 12},
            {"carbon.label_left", Kind::Text, 0, 16},
            {"carbon.label_right", Kind::Text, 0, 16},
            {"carbon.label_music", Kind::Text, 0, 12},
        };
        // Each name in SKIN_NAMES brings ten button keys, and parse_skin_params demands them all:
        // a new name there makes files without its buttons fail.
        for (const char* skin : SKIN_NAMES)
            for (int i = 1; i <= 10; ++i)
                t.push_back({std::string(skin) + ".button." + std::to_string(i), Kind::Button, 1, 16});
        return t;
    }();
    return table;
}

const Rule* rule_for(const std::string& key) {
    for (const Rule& r : rules())
        if (r.key == key) return &r;
    return nullptr;
}

// One line of the file, read from left to right.
struct Cursor {
    // The cursor only refers to the file name and the line, so both must outlive it. A copy reads
    // the same line with a position of its own.
    const std::string& file;
    std::size_t index;
    const std::string& line;
    std::size_t pos;

    std::string where(std::size_t at) const { return place(file, index, line, at); }
    void skip_blanks() {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    }
    // Moves pos as well: when this returns false, pos stands on the first character of the next
    // word, and callers use it as such.
    bool at_end() {
        skip_blanks();
        return pos >= line.size();
    }
    // The next word, or "" at the end of the line.
    std::string word() {
        skip_blanks();
        std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
        return line.substr(start, pos - start);
    }
    // An integer in lo..hi: digits with an optional minus sign, nothing else.
    int integer(const std::string& what, int lo, int hi) {
        skip_blanks();
        std::size_t start = pos;
        std::string w = word();
        std::string range = std::to_string(lo) + ".." + std::to_string(hi);
        if (w.empty()) fail(where(start), "expected " + what + ", a whole number in " + range);
        // A lone minus sign has no digits after it and is refused, as is a leading plus.
        std::size_t sign = w[0] == '-' ? 1 : 0;
        bool digits = w.size() > sign;
        for (std::size_t i = sign; i < w.size(); ++i) digits = digits && w[i] >= '0' && w[i] <= '9';
        if (!digits) fail(where(start), "expected " + what + ", a whole number in " + range + ", found " + quoted(w));
        // The loop stops once v has passed hi: with hi = 255, "99999" stops at 999 and fails the
        // range test. As the sign is applied afterwards, lo must not be lower than -hi, which
        // holds for the ranges used here.
        long long v = 0;
        for (std::size_t i = sign; i < w.size() && v <= hi; ++i)
            v = v * 10 + (w[i] - '0');  // stops before it can overflow
        if (sign) v = -v;
        if (v < lo || v > hi) fail(where(start), what + " must lie in " + range + ", found " + quoted(w));
        return static_cast<int>(v);
    }
    void end_of_value() {
        if (!at_end()) fail(where(pos), "unexpected " + quoted(line.substr(pos)) + " after the value");
    }
};

// A text of lo..hi printable ASCII characters from `start` to `end`.
std::string text_of(const Cursor& c, std::size_t start, std::size_t end, const Rule& r, const std::string& what) {
    std::string t = c.line.substr(start, end - start);
    // Bytes above 127 fail either way: they are negative where char is signed and above 126 where
    // it is not. A tab inside a text fails too.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] < 32 || t[i] > 126) fail(c.where(start + i), what + " may hold printable ASCII characters only");
    if (t.size() < static_cast<std::size_t>(r.lo)) fail(c.where(start), what + " must not be empty");
    // Points at the first character too many, not at the start of the text.
    if (t.size() > static_cast<std::size_t>(r.hi))
        fail(c.where(start + static_cast<std::size_t>(r.hi)),
             what + " is longer than " + std::to_string(r.hi) + " characters");
    return t;
}

// Fills only the fields that belong to the rule's kind, plus where, the start of the value, which
// later messages about buttons refer back to.
SkinParam read_value(Cursor& c, const Rule& r) {
    SkinParam v;
    c.skip_blanks();
    v.where = c.where(c.pos);
    switch (r.kind) {
    case Kind::Integer:
        v.number = c.integer(r.key, r.lo, r.hi);
        c.end_of_value();
        break;
    case Kind::Colour:
        v.colour.r = c.integer("the red channel", 0, 255);
        v.colour.g = c.integer("the green channel", 0, 255);
        v.colour.b = c.integer("the blue channel", 0, 255);
        c.end_of_value();
        break;
    case Kind::Text: {
        // Blanks inside the text stay, those after it go. When nothing follows the '=', the last
        // non-blank lies before c.pos and the text is empty, which a rule with lo = 0 accepts. A
        // '#' here is part of the text, not a comment.
        std::size_t end = c.line.find_last_not_of(" \t");
        v.text = text_of(c, c.pos, end == std::string::npos || end < c.pos ? c.pos : end + 1, r, "the text");
        // The stamp is lettered in the intro font's shapes, which exist for
        // the space and ! to Z only: anything else would be left blank.
        if (r.key == "grunge.stamp")
            for (std::size_t i = 0; i < v.text.size(); ++i)
                if (v.text[i] != ' ' && (v.text[i] < '!' || v.text[i] > 'Z'))
                    fail(c.where(c.pos + i), "the stamp has no glyph for " + quoted(v.text.substr(i, 1)) +
                                                 " (the intro font has the space and ! to Z only)");
        break;
    }
    case Kind::Button: {
        // a caption of one or more words, then four numbers
        std::vector<std::size_t> starts;
        // Walks a copy, so c stays at the value. at_end skips the blanks before each word, which
        // makes w.pos the start of that word.
        for (Cursor w = c; !w.at_end(); w.word()) starts.push_back(w.pos);
        if (starts.size() < 5) fail(v.where, "expected a caption, then x y w h");
        // The last four words are the numbers and all before them is the caption, so a caption may
        // itself end in a number: "TOP 10 5 5 60 20" has n = 6, its caption ends after starts[1]
        // and x is read from starts[2].
        std::size_t n = starts.size(),
                    caption_end = std::min(c.line.size(), c.line.find_first_of(" \t", starts[n - 5]));
        v.text = text_of(c, starts[0], caption_end, r, "the caption");
        c.pos = starts[n - 4];
        // These ranges bound each number alone; the test below bounds the sums. With x = 700 a
        // width of 97 ends at column 797 and passes, 98 does not. No end_of_value is needed, as
        // exactly four words are left.
        v.x = c.integer("x", 0, 799);
        v.y = c.integer("y", 0, 599);
        v.w = c.integer("the width w", 0, 799);
        v.h = c.integer("the height h", 0, 599);
        // the face and the slot round it must lie inside the picture
        if (v.w < 8 || v.h < 6 || v.x < 2 || v.y < 2 || v.x + v.w > 797 || v.y + v.h > 597)
            fail(c.where(starts[n - 4]), "the button does not fit on the screen");
        break;
    }
    }
    return v;
}

// Parsing has already refused a file that lacks a key of the table, so a miss here means that the
// calling code asks for a key without a rule. The reference points into p.
const SkinParam& param(const SkinParams& p, const std::string& key) {
    auto it = p.values.find(key);
    if (it == p.values.end()) throw std::logic_error("skin parameter '" + key + "' is not in the rules");
    return it->second;
}

// A click must name one button: two faces of a skin (each covering x..x+w
// and y..y+h) may not share a pixel.
void check_buttons_apart(const SkinParams& p) {
    for (const char* skin : SKIN_NAMES) {
        const std::string prefix = std::string(skin) + ".button.";
        for (int i = 2; i <= 10; ++i)
            for (int j = 1; j < i; ++j) {
                const SkinParam& a = param(p, prefix + std::to_string(i));
                const SkinParam& b = param(p, prefix + std::to_string(j));
                // Both ends are inclusive: a face with x = 10 and w = 20 covers columns 10 to 30,
                // so a neighbour in the same rows may start at 31 but not at 30.
                if (a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h)
                    fail(a.where,
                         "the button overlaps " + quoted(prefix + std::to_string(j)) + " (at " + b.where + ")");
            }
    }
}

}  // namespace

SkinParams parse_skin_params(const std::string& text, const std::string& file) {
    SkinParams p;
    std::vector<std::string> lines = source_lines(text, file, MAX_SKIN_SOURCE_BYTES);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Cursor c{file, n, lines[n], 0};
        if (c.at_end() || lines[n][c.pos] == '#') continue;
        // The first '=' ends the key, so a text value may contain more of them.
        std::size_t key_at = c.pos, eq = lines[n].find('=');
        if (eq == std::string::npos) fail(c.where(key_at), "expected 'key = value'");
        // With eq = 0, eq - 1 would wrap round to the largest size_t, so the search starts at 0
        // instead; the next test then refuses the line because the key is empty.
        std::size_t key_end = lines[n].find_last_not_of(" \t", eq == 0 ? 0 : eq - 1);
        if (eq == key_at || key_end == std::string::npos || key_end < key_at)
            fail(c.where(key_at), "expected a key before '='");
        std::string key = lines[n].substr(key_at, key_end + 1 - key_at);
        const Rule* rule = rule_for(key);
        if (!rule) fail(c.where(key_at), "unknown parameter " + quoted(key));
        if (auto it = p.values.find(key); it != p.values.end())
            fail(c.where(key_at), "parameter " + quoted(key) + " given twice (first at " + it->second.where + ")");
        c.pos = eq + 1;
        p.values[key] = read_value(c, *rule);
    }
    // Reports the first missing key in the order of the table, placed at the end of the file.
    for (const Rule& r : rules())
        if (!p.values.count(r.key)) fail(end_place(file, lines.size()), "missing parameter " + quoted(r.key));
    // Must follow the test for missing keys: it looks up all ten buttons of each skin, and param
    // throws a logic_error for an absent one.
    check_buttons_apart(p);
    return p;
}

SkinParams load_skin_params(const std::string& path) {
    return parse_skin_params(read_source_file(path, MAX_SKIN_SOURCE_BYTES), path);
}

// The getters do not check the kind: param_int on a colour key gives a number that read_value
// never set. param_text returns a reference into p, so p must outlive its use.
int param_int(const SkinParams& p, const std::string& key) { return param(p, key).number; }
Rgb param_rgb(const SkinParams& p, const std::string& key) { return param(p, key).colour; }
const std::string& param_text(const SkinParams& p, const std::string& key) { return param(p, key).text; }

// Gives the buttons in the order 1 to 10, each with its place in the file, so that
// check_caption_fits can point at the line of a caption that is too wide.
std::vector<ButtonFace> skin_buttons(const SkinParams& p, const std::string& skin) {
    std::vector<ButtonFace> out;
    for (int i = 1; i <= 10; ++i) {
        const SkinParam& v = param(p, skin + ".button." + std::to_string(i));
        out.push_back({v.text, v.x, v.y, v.w, v.h, v.where});
    }
    return out;
}

}  // namespace art
