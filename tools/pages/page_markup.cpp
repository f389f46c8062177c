/*
 * Sorts the lines of a page source into comments, directives and markup. A markup line is decoded
 * into characters, then walked once with a stack of open runs to collect cells of byte, colour and
 * style. Checks that need the finished line, such as width and legibility on the band, wait until
 * that walk ends; then the cells become the text, colour and style strings. Variables, claims and
 * directives get their answers through the callbacks in the page context. A markup line stops at
 * its first error, while the page carries on with later lines until its line limit is reached.
 */
#include "page_markup.h"

#include <algorithm>
#include <cstdio>

#include "claims.h"
#include "legibility.h"
#include "text_codes.h"
#include "tool_io.h"

namespace pages {
namespace {

constexpr int TEXT_COLUMNS = 80;
// Claims count towards this depth as well as colour and style runs; comments, variables and line
// codes open no run.
constexpr std::size_t MAX_RUN_DEPTH = 8;
constexpr std::size_t MAX_SOURCE_LINE = 1000;  // bytes of one source line
// The tables hold lines 0..5000 and the loader looks for "<END>" up to line
// 4999, so a page has at most 4999 lines before it.
constexpr std::size_t MAX_PAGE_LINES = 4999;

// One decoded source character and the column it stands in.
struct SourceChar {
    char32_t code;
    int column;  // 1-based
};

// At least four hex digits: a tab gives U+0009, and the highest code point, U+10FFFF, still fits
// the buffer.
std::string hex_code(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(u));
    return buf;
}

// Decodes UTF-8; on a bad byte sets error (column of the bad character) and returns false.
bool decode_utf8(std::string_view s, std::vector<SourceChar>& out, int& bad_column, std::string& error) {
    int column = 1;
    // The column goes up once per character while i moves by its byte length, so a two-byte letter
    // shifts later columns by one, not two.
    for (std::size_t i = 0; i < s.size(); ++column) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        const std::size_t n = tool_io::utf8_length(s, i);
        if (n == 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "invalid UTF-8 (byte 0x%02X); save the file as UTF-8", b0);
            error = buf;
            bad_column = column;
            return false;
        }
        out.push_back({tool_io::utf8_decode(s, i), column});
        i += n;
    }
    return true;
}

// Why character u cannot stand in a page, or "" when it can.
std::string unusable_reason(char32_t u) {
    // The tab is tested before the other control characters so that the writer gets the advice
    // about columns instead of a bare code.
    if (u == '\t') return "tab character: write spaces, the page is laid out in columns";
    if (u < 0x20 || u == 0x7F) return "control character " + hex_code(u) + " cannot stand in a page";
    if (tool_io::cp437_byte_for(u) < 0) {
        std::string shown = u >= 0x20 ? " '" + tool_io::utf8_encode(u) + "'" : "";
        return "character " + hex_code(u) + shown + " has no code page 437 byte";
    }
    return "";
}

struct Run {
    // The colour and style here are those outside the run, put back when its '}' comes; the run's
    // own values are never stored in it.
    int colour;
    int style;
    int open_column;
};

struct Cell {
    unsigned char byte;
    int colour;
    int style;
};

// Reads a decimal number from chars[i..] into digits and returns its value,
// saturated at 1000000 so that any length of digits is safe; -1 if none.
int read_number(const std::vector<SourceChar>& chars, std::size_t& i, std::string& digits) {
    // -1 means no digit was read, since 0 is a real value ({=0}). On return i stands on the first
    // character after the number, and digits keeps it as typed for messages: "007" gives 7 and
    // "007".
    int value = -1;
    digits.clear();
    while (i < chars.size() && chars[i].code >= '0' && chars[i].code <= '9') {
        value = std::min(1000000, (value < 0 ? 0 : value * 10) + static_cast<int>(chars[i].code - '0'));
        digits += static_cast<char>(chars[i].code);
        ++i;
    }
    return value;
}

// The markup from chars[from] up to the '}' that closes the run opened there,
// for messages.
std::string run_text(const std::vector<SourceChar>& chars, std::size_t from);

// Joins chars[from..to) as UTF-8. An end past the last character is cut there, so callers may pass
// j + 1 without checking it.
std::string ascii_of(const std::vector<SourceChar>& chars, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t k = from; k < to && k < chars.size(); ++k) s += tool_io::utf8_encode(chars[k].code);
    return s;
}

std::string run_text(const std::vector<SourceChar>& chars, std::size_t from) {
    int depth = 1;
    std::size_t k = from;
    for (; k < chars.size() && depth > 0; ++k) {
        // An escaped brace must not change the depth, so the character after a backslash is
        // skipped.
        if (chars[k].code == '\\') ++k;
        else if (chars[k].code == '{') ++depth;
        else if (chars[k].code == '}') --depth;
    }
    // When the closing '}' was found, k is already one past it, so k - 1 leaves the brace out: for
    // "ab}" the loop ends at k = 3 and the result is "ab". Without a closing brace the text runs
    // to the end of the line.
    return ascii_of(chars, from, depth == 0 ? k - 1 : k);
}

}  // namespace

std::string format_diagnostic(const Diagnostic& d) {
    return tool_io::place(d.file, d.line, d.column) + ": " + d.message;
}

char colour_code(int colour_number) {
    if (colour_number >= 1 && colour_number <= 9) return static_cast<char>('0' + colour_number);
    // Letters carry on where the digits end: 10 gives 'A', 13 gives 'D' and 31 gives 'V'. A number
    // outside 1..31 falls back to '1', the colour of plain text.
    if (colour_number >= 10 && colour_number <= 31) return static_cast<char>('A' + (colour_number - 10));
    return '1';
}

PageLineData blank_page_line() { return {"", std::string(TEXT_COLUMNS, '1'), std::string(TEXT_COLUMNS, '1'), '0'}; }

PageLineData end_page_line() { return {"<END>", std::string(TEXT_COLUMNS, '1'), std::string(TEXT_COLUMNS, '1'), '0'}; }

bool convert_markup_line(std::string_view markup, const PageContext& context, const std::string& file, int line,
                         PageLineData& out, Diagnostic& error) {
    error = {file, line, 1, ""};
    // Returns false, so that each check can report its problem and leave the function in one
    // statement.
    auto fail = [&](int column, std::string message) {
        error.column = column;
        error.message = std::move(message);
        return false;
    };

    std::vector<SourceChar> chars;
    int bad_column = 1;
    std::string message;
    if (!decode_utf8(markup, chars, bad_column, message)) return fail(bad_column, message);

    std::vector<Run> runs;
    std::vector<Cell> cells;
    // Runs parallel to cells: entry k is the source column that cell k came from. Markup takes up
    // source columns but no cells, so a cell's index alone could not place an error.
    std::vector<int> cell_columns;
    // 0 means no line code seen yet, which differs from the character '0' that {=0} sets.
    char line_code = 0;
    int colour = 1;
    int style = 1;

    auto add_char = [&](char32_t u, int column) {
        std::string reason = unusable_reason(u);
        if (!reason.empty()) return fail(column, reason);
        cells.push_back({static_cast<unsigned char>(tool_io::cp437_byte_for(u)), colour, style});
        cell_columns.push_back(column);
        return true;
    };

    std::size_t i = 0;
    while (i < chars.size()) {
        const char32_t u = chars[i].code;
        const int column = chars[i].column;
        if (u == '\\') {
            if (i + 1 >= chars.size()) return fail(column, "'\\' at the end of the line escapes nothing (write \\\\)");
            const char32_t next = chars[i + 1].code;
            if (next != '{' && next != '}' && next != '\\')
                return fail(column,
                            "unknown escape '\\" + tool_io::utf8_encode(next) + "' (only \\{, \\} and \\\\ exist)");
            // The cell gets the backslash's column, where the escape begins in the source.
            if (!add_char(next, column)) return false;
            i += 2;
            continue;
        }
        if (u == '}') {
            if (runs.empty()) return fail(column, "'}' closes no run (write \\} for a brace)");
            // Going back to the saved values makes nesting work: in "{c13:a{s2:b}c}" the a is
            // colour 13 heavy, b is colour 13 thin, and c is colour 13 heavy again.
            colour = runs.back().colour;
            style = runs.back().style;
            runs.pop_back();
            ++i;
            continue;
        }
        if (u != '{') {
            if (!add_char(u, column)) return false;
            ++i;
            continue;
        }

        // A tag: {=N}, {#...}, {$name}, {@...} or an opening {cN sN:.
        std::size_t j = i + 1;
        if (j >= chars.size()) return fail(column, "'{' at the end of the line opens nothing");
        const char32_t kind = chars[j].code;
        if (kind == '#') {
            while (j < chars.size() && chars[j].code != '}') ++j;
            // A comment ends at the first '}' whatever stands inside it, so braces do not nest
            // here and a backslash does not escape one.
            if (j >= chars.size()) return fail(column, "unclosed comment: '{#' without '}'");
            i = j + 1;
            continue;
        }
        if (kind == '=') {
            ++j;
            std::string digits;
            const int value = read_number(chars, j, digits);
            if (value < 0 || j >= chars.size() || chars[j].code != '}')
                return fail(column, "unknown markup '" + ascii_of(chars, i, j + 1) +
                                        "': a line code is written {=N} with N 0..8");
            if (value > 8) return fail(column, "line code '" + digits + "' outside 0..8");
            // Because {=0} stores '0' and not 0, a line with {=0} and then {=3} is refused too.
            if (line_code != 0) return fail(column, "the line code is given twice on this line");
            line_code = static_cast<char>('0' + value);
            i = j + 1;
            continue;
        }
        if (kind == '$') {
            ++j;
            const std::size_t start = j;
            while (j < chars.size() && chars[j].code != '}' && chars[j].code != '{') ++j;
            if (j >= chars.size() || chars[j].code != '}') return fail(column, "unclosed variable: '{$' without '}'");
            const std::string name = ascii_of(chars, start, j);
            std::string value;
            // An unset callback counts as knowing no variables; calling an empty std::function
            // would throw.
            if (!context.variable || !context.variable(name, value))
                return fail(column, "unknown variable '{$" + name + "}'");
            std::vector<SourceChar> value_chars;
            std::string value_error;
            if (!decode_utf8(value, value_chars, bad_column, value_error))
                return fail(column, "variable '" + name + "': " + value_error);
            // The value goes in as plain characters and is not read as markup, so a '{' in it is
            // shown as a brace. Its characters all get the column of the tag, since they have none
            // of their own in the source.
            for (const SourceChar& c : value_chars) {
                // add_char makes the same test, but checking here first lets the message name the
                // variable whose value is at fault.
                std::string reason = unusable_reason(c.code);
                if (!reason.empty()) return fail(column, "variable '" + name + "': " + reason);
                if (!add_char(c.code, column)) return false;
            }
            i = j + 1;
            continue;
        }
        // Whole-line directives are taken out by convert_page_source before this function runs.
        // What arrives here is one mixed with text or one made by another directive, so directives
        // cannot produce directives.
        if (kind == '@') return fail(column, "a directive {@...} must stand alone on its line");
        if (runs.size() >= MAX_RUN_DEPTH)
            return fail(column, "runs nest at most " + std::to_string(MAX_RUN_DEPTH) + " deep");
        if (kind == '?') {
            // {?claim:words}: a run that keeps the colour and style and stops the
            // build unless the claim holds.
            std::size_t colon = j + 1;
            while (colon < chars.size() && chars[colon].code != ':' && chars[colon].code != '}' &&
                   chars[colon].code != '{')
                ++colon;
            if (colon >= chars.size() || chars[colon].code != ':')
                return fail(column, "a claim is written {?NAME op VALUE:words}");
            // The claim's text ends at the first ':', so neither its name nor its value can
            // contain one.
            const std::string text = ascii_of(chars, j + 1, colon);
            Claim claim;
            std::string why;
            if (!parse_claim(text, claim, why)) return fail(column, why);
            if (!check_claim(claim, context.variable, why))
                return fail(column, "the page claims '" + text + "' (\"" + run_text(chars, colon + 1) + "\"): " + why);
            // Nothing changes colour, but a run is still pushed so that the claim's '}' has an
            // entry to pop; otherwise it would close the run around it.
            runs.push_back({colour, style, column});
            i = colon + 1;
            continue;
        }

        // Attributes: c<colour> and s<style>, separated by spaces or commas, then ':'.
        int new_colour = colour;
        int new_style = style;
        bool any = false;
        while (true) {
            while (j < chars.size() && (chars[j].code == ' ' || chars[j].code == ',')) ++j;
            if (j >= chars.size()) return fail(column, "unclosed run: '{' without ':' and '}'");
            const char32_t a = chars[j].code;
            // A ':' ends the tag only after at least one attribute, so "{:" is reported as unknown
            // markup. Separators are optional and a repeated attribute overrides the earlier one:
            // {c2 c3:...} gives colour 3.
            if (a == ':' && any) {
                ++j;
                break;
            }
            if (a != 'c' && a != 's') {
                std::size_t end = j + 1;
                while (end < chars.size() && chars[end].code != ':' && chars[end].code != '}' && end - i < 12) ++end;
                return fail(column, "unknown markup '" + ascii_of(chars, i, end) +
                                        "' (runs are {cN:...} with N 1..31 and {sN:...} with "
                                        "N 1 or 2)");
            }
            const int attr_column = chars[j].column;
            ++j;
            std::string digits;
            const int value = read_number(chars, j, digits);
            if (value < 0)
                return fail(attr_column, std::string("'") + static_cast<char>(a) + "' needs a number after it");
            if (a == 'c') {
                if (value < 1 || value > 31) return fail(attr_column, "colour '" + digits + "' outside 1..31");
                new_colour = value;
            } else {
                if (value < 1 || value > 2)
                    return fail(attr_column, "style '" + digits + "' outside 1..2 (1 heavy, 2 thin)");
                new_style = value;
            }
            any = true;
        }
        // The outer colour and style must be pushed before the new ones take effect, or the
        // closing '}' would restore the run's own values.
        runs.push_back({colour, style, column});
        colour = new_colour;
        style = new_style;
        i = j;
    }

    if (!runs.empty())
        return fail(runs.back().open_column, "unclosed run: this '{' has no '}' before the end of the line");

    // Trailing spaces go before the width check, so 80 letters followed by spaces still fit. Both
    // vectors shrink together to keep their indexes matched.
    while (!cells.empty() && cells.back().byte == ' ') {
        cells.pop_back();
        cell_columns.pop_back();
    }
    if (cells.size() > static_cast<std::size_t>(TEXT_COLUMNS))
        return fail(cell_columns[TEXT_COLUMNS],
                    "the text is " + std::to_string(cells.size()) + " characters wide; the text area shows 80");

    const int band = line_code ? line_code - '0' : 0;
    // These checks wait for the finished cells because {=N} may stand anywhere on the line, even
    // after the text it applies to.
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (band != 0 && is_box_vertical(cells[k].byte))
            return fail(cell_columns[k],
                        band_on_table_message(band, tool_io::utf8_encode(tool_io::cp437_to_unicode(cells[k].byte))));
        if (!legible_on_band(band, cells[k].byte, cells[k].colour))
            return fail(cell_columns[k], band_clash_message(band, cells[k].colour));
        if (!style_holds_on_band(band, cells[k].byte, cells[k].style))
            return fail(cell_columns[k], thin_on_band_message(band));
    }

    out.text.clear();
    // Columns beyond the text keep '1', so both strings are always 80 long however short the text
    // is.
    out.colours.assign(TEXT_COLUMNS, '1');
    out.styles.assign(TEXT_COLUMNS, '1');
    for (std::size_t k = 0; k < cells.size(); ++k) {
        out.text += static_cast<char>(cells[k].byte);
        out.colours[k] = colour_code(cells[k].colour);
        out.styles[k] = static_cast<char>('0' + cells[k].style);
    }
    out.line_code = line_code ? line_code : '0';
    // The test is on the converted bytes, so it also catches "<END>" built from a variable or
    // split by markup. Only the start of the line counts: " <END>" passes. By now out is already
    // filled, so callers may use it only when the result is true.
    if (out.text.compare(0, 5, "<END>") == 0)
        return fail(cell_columns[0],
                    "a line may not begin with \"<END>\": the converter "
                    "writes the end line itself");
    return true;
}

namespace {

// Used only to recognise comment and directive lines; text lines are converted untrimmed, so their
// indentation survives.
std::string trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// True when the whole line is one comment {#...}.
bool is_comment_line(const std::string& t) {
    // The only '}' must be the last character. "{#a}" therefore leaves no line in the page, while
    // "{#a}{#b}" is treated as markup and comes out as a blank line.
    return t.size() >= 3 && t[0] == '{' && t[1] == '#' && t.back() == '}' && t.find('}') == t.size() - 1;
}

// What makes a comment line no text (bytes that are not UTF-8, a control
// character other than the tab), with its place; an empty message if nothing.
Diagnostic comment_problem(const std::string& file, int line_number, std::string_view line) {
    std::vector<SourceChar> chars;
    int column = 1;
    std::string error;
    if (!decode_utf8(line, chars, column, error)) return {file, line_number, column, error};
    for (const SourceChar& c : chars)
        if ((c.code < 0x20 && c.code != U'\t') || c.code == 0x7F)
            return {file, line_number, c.column, "control character " + hex_code(c.code) + " cannot stand in a page"};
    return {};
}

}  // namespace

ConvertedPage convert_page_source(const std::string& file, std::string_view source, const PageContext& context) {
    ConvertedPage page;
    page.lines.push_back(blank_page_line());
    // source_lines grows with every push to lines, so the same index serves both.
    page.source_lines.push_back(0);
    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);

    std::vector<std::string_view> file_lines;
    std::size_t start = 0;
    // A final line break adds no empty line: "a\n" is one line and "a\n\n" is two, the second
    // blank. The views point into source, so nothing is copied.
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view l = source.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        file_lines.push_back(l);
        start = end + 1;
    }

    auto too_long = [&](int line_number) {
        page.errors.push_back(
            {file, line_number, 1,
             "the page runs past " + std::to_string(MAX_PAGE_LINES) + " lines, the most the issue's tables hold"});
    };
    for (std::size_t n = 0; n < file_lines.size(); ++n) {
        const int line_number = static_cast<int>(n) + 1;
        if (file_lines[n].size() > MAX_SOURCE_LINE) {
            page.errors.push_back({file, line_number, static_cast<int>(MAX_SOURCE_LINE) + 1,
                                   "line of " + std::to_string(file_lines[n].size()) +
                                       " bytes; a page source line has at most " + std::to_string(MAX_SOURCE_LINE)});
            continue;
        }
        if (page.lines.size() + page.errors.size() >= MAX_PAGE_LINES) {
            too_long(line_number);
            break;
        }
        const std::string t = trim(file_lines[n]);
        if (is_comment_line(t)) {
            // Shown nowhere, but still text like the rest of the file.
            if (const Diagnostic d = comment_problem(file, line_number, file_lines[n]); !d.message.empty())
                page.errors.push_back(d);
            continue;
        }
        if (t.size() >= 2 && t[0] == '{' && t[1] == '@') {
            if (t.back() != '}' || t.find('}') != t.size() - 1) {
                page.errors.push_back({file, line_number, 1, "a directive is one {@...} alone on its line"});
                continue;
            }
            // Cuts off "{@" and the final '}': "{@x}" has size 4, so one character is taken from
            // position 2.
            const std::string directive = t.substr(2, t.size() - 3);
            std::vector<std::string> generated;
            std::string message;
            if (!context.directive || !context.directive(directive, generated, message)) {
                page.errors.push_back({file, line_number, 1,
                                       "{@" + directive + "}: " + (message.empty() ? "unknown directive" : message)});
                continue;
            }
            if (page.lines.size() + generated.size() > MAX_PAGE_LINES) {
                too_long(line_number);
                break;
            }
            for (std::size_t g = 0; g < generated.size(); ++g) {
                PageLineData out;
                Diagnostic d;
                if (convert_markup_line(generated[g], context, file, line_number, out, d)) {
                    page.lines.push_back(out);
                    page.source_lines.push_back(line_number);
                } else {
                    // The column counts within the generated line, which the writer cannot see in
                    // the source, so it moves into the message and the diagnostic itself points to
                    // the start of the directive's line.
                    d.message = "in line " + std::to_string(g + 1) + " made by {@" + directive + "}, column " +
                                std::to_string(d.column) + ": " + d.message;
                    d.column = 1;
                    page.errors.push_back(d);
                }
            }
            continue;
        }
        PageLineData out;
        Diagnostic d;
        if (convert_markup_line(file_lines[n], context, file, line_number, out, d)) {
            page.lines.push_back(out);
            page.source_lines.push_back(line_number);
        } else page.errors.push_back(d);
    }
    // Added even after errors or an early stop, so lines always holds the blank line and the end
    // line, and line_count() gives the index of "<END>".
    page.lines.push_back(end_page_line());
    page.source_lines.push_back(0);
    return page;
}

}  // namespace pages
