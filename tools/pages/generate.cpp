/*
 * Turns the directives of a page source into finished lines of coloured markup, computed from the
 * issue's releases, charts and rules. issue_directive splits the directive into Args and picks a
 * builder by name; the builder fills the caller's vector, or returns false and reports through
 * error. Builders assemble their rows with Line, which counts visible columns apart from the
 * markup, so tables align whatever tags a row holds. The expect directive yields no line and tests
 * a claim against the issue's variables instead. issue_context binds one IssueData to the variable
 * and directive callbacks of a PageContext, and no state is kept between calls.
 */
#include "generate.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "charts.h"
#include "claims.h"

namespace pages {
namespace {

// ---------------------------------------------------------------- line building

int text_width(std::string_view utf8) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (binary 10xxxxxx). The
    // frame character "═" takes three bytes but counts as 1; std::string::size() here would
    // misplace every column after a frame or accented letter.
    int n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A zero or negative n gives an empty string.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Builds one markup line out of coloured pieces.
struct Line {
    // The markup holds tags and escapes, while width holds only the visible columns. Both must
    // grow together, so text goes in through add or space; appending to markup directly would put
    // pad_to out of step.
    std::string markup;
    int width = 0;
    // A value of '0' means that str() writes no line prefix.
    char code = '0';

    // Width is measured on the raw text and the escape goes only into the markup, so a title
    // containing a brace still counts it as one column. Style 1 is the default and writes no style
    // tag; only style 2 does. Empty text leaves the line untouched, so no empty tag pair is
    // produced.
    Line& add(std::string_view text, int colour, int style = 1) {
        if (text.empty()) return *this;
        markup += "{c" + std::to_string(colour) + (style == 2 ? " s2:" : ":") + escape_markup(text) + "}";
        width += text_width(text);
        return *this;
    }
    // Blanks are written outside any colour tag. A negative n counts as 0, which pad_to relies on
    // when the line is already past its column.
    Line& space(int n) {
        markup += std::string(static_cast<std::size_t>(std::max(0, n)), ' ');
        width += std::max(0, n);
        return *this;
    }
    // The column is counted from the start of the line, indent included. Text that has already
    // passed it is not cut: the rest of the row moves right instead.
    Line& pad_to(int column) { return space(column - width); }
    // The prefix must precede the whole line, so it is put on here and not while pieces are being
    // added.
    std::string str() const { return code == '0' ? markup : "{=" + std::string(1, code) + "}" + markup; }
};

// Pads to w visible columns but never truncates, so a text wider than its table column pushes the
// following borders to the right. The same holds for right().
std::string left(const std::string& s, int w) {
    const int n = text_width(s);
    return n >= w ? s : s + std::string(static_cast<std::size_t>(w - n), ' ');
}
std::string right(const std::string& s, int w) {
    const int n = text_width(s);
    return n >= w ? s : std::string(static_cast<std::size_t>(w - n), ' ') + s;
}
// ---------------------------------------------------------------- arguments

struct Args {
    // The first word of the directive; issue_directive chooses the builder by it.
    std::string name;
    // Words without a key, in the order written; banner_directive joins them again into its text.
    std::vector<std::string> positional;
    // When a key is given twice, the last one wins.
    std::map<std::string, std::string> named;
    // An absent key and one given the fallback's own value look alike here, so callers that must
    // tell them apart test named.count first.
    std::string get(const std::string& key, const std::string& fallback = "") const {
        auto it = named.find(key);
        return it == named.end() ? fallback : it->second;
    }
};

// Splits on whitespace, so no argument can contain a blank. Only the first '=' of a word separates
// key from value: "rows=20" becomes named["rows"] = "20".
Args parse_args(std::string_view directive) {
    Args a;
    std::istringstream in{std::string(directive)};
    std::string token;
    in >> a.name;
    while (in >> token) {
        const std::size_t eq = token.find('=');
        // A word that begins with '=' has no key and stays positional, hence the eq > 0 test.
        if (eq != std::string::npos && eq > 0) a.named[token.substr(0, eq)] = token.substr(eq + 1);
        else a.positional.push_back(token);
    }
    return a;
}

// A directive's numeric argument KEY=N in lo..hi, or fallback when absent.
bool number_arg(const Args& a, const std::string& key, long lo, long hi, int fallback, int& out, std::string& error) {
    // The fallback is not checked against lo..hi. A caller can therefore use a value outside the
    // range, such as 0 for rows, but has to make sure itself that the key is present when that
    // value would not do.
    if (!a.named.count(key)) {
        out = fallback;
        return true;
    }
    std::string why;
    if (parse_number(a.get(key), lo, hi, out, why)) return true;
    // The key is put before the reason, since one directive may carry several numeric arguments.
    error = key + "=: " + why;
    return false;
}

// Gives an empty list as soon as one item is not a number in 1..31 or a sixth item appears.
// banner_directive needs one or five colours, so an empty list falls into its size check and no
// separate error is needed.
std::vector<int> parse_colour_list(const std::string& s) {
    std::vector<int> out;
    std::stringstream in(s);
    std::string item, why;
    while (std::getline(in, item, ',')) {
        int v = 0;
        if (!parse_number(item, 1, 31, v, why) || out.size() == 5) return {};
        out.push_back(v);
    }
    return out;
}

// ---------------------------------------------------------------- shared looks

int movement_colour(const std::string& m) {
    // The text comes from movement_text. What is neither "NEW", "=" nor led by a plus sign gets
    // colour 4, the colour this file also uses for nukes and negative points.
    if (m == "NEW") return 19;
    if (m == "=") return 3;
    return m[0] == '+' ? 7 : 4;
}

// Name colour by rank: gold, silver, bronze, then the top ten in white, the rest grey.
int rank_colour(int rank) {
    // Rank 2 shares colour 1 with ranks 4 to 10; only ranks 1 and 3 have a colour of their own.
    if (rank == 1) return 13;
    if (rank == 2) return 1;
    if (rank == 3) return 22;
    return rank <= 10 ? 1 : 2;
}

// The disc count is added only for a type that has discs and a release with more than one: an
// "ISO" type with has_discs set and 2 discs would read "ISO x2". A type the rules don't know is
// shown by its bare key.
std::string type_label(const Release& r, const World& w) {
    const ReleaseType* t = w.rules.find_type(r.type);
    if (t && t->has_discs && r.discs > 1) return r.type + " x" + std::to_string(r.discs);
    return r.type;
}

// At most three characters long ("F P" or "I P"), which fits the note columns of the boxes and of
// the tally. A nuke hides every other mark, and internal replaces first, in line with
// calculation_lines, where neither a nuked nor an internal release gets a first bonus.
std::string notes_of(const Release& r) {
    if (r.nuked) return "N";
    std::string n;
    if (r.first) n = "F";
    if (r.internal) n = "I";
    if (r.proper) n += n.empty() ? "P" : " P";
    return n;
}

// ---------------------------------------------------------------- {@chart}

bool chart_directive(const IssueData& d, const Args& a, std::vector<std::string>& out, std::string& error) {
    // All arguments are checked before the first push_back, so a rejected chart leaves out as it
    // was.
    Scope scope{};
    if (a.positional.empty() || !parse_scope(a.positional[0], scope)) {
        error = "expected {@chart month|year|alltime rows=N [every=N] [frame=C]}";
        return false;
    }
    const std::vector<ChartRow>& chart = chart_of(d, scope);
    int rows = 0, every = 0, frame = 10;
    // Tested by hand because number_arg would quietly accept a missing rows as the fallback 0 and
    // draw a table with no rows.
    if (!a.named.count("rows")) {
        error = "rows=N is required";
        return false;
    }
    // The upper bound is the chart's own length, which keeps the index into chart in the row loop
    // within bounds.
    if (!number_arg(a, "rows", 1, static_cast<long>(chart.size()), 0, rows, error) ||
        !number_arg(a, "every", 0, 100, 0, every, error) || !number_arg(a, "frame", 1, 31, 10, frame, error))
        return false;
    // ║ RANK │ GROUP (22) │ POINTS │ RELEASES │ MOVE ║ = 62 columns, indented by 9.
    const int indent = 9;
    // The five widths add up to 56, and six column lines make 62. With the indent of 9 the table
    // stands centred in 80 columns. Header, rules and rows all use these constants, so a change of
    // one width moves them together but also needs a new indent.
    const int w_rank = 6, w_name = 24, w_points = 9, w_rel = 10, w_move = 7;
    // Draws a horizontal line from its left end, crossing, right end and fill character. It goes
    // out as one coloured piece, so the whole rule needs a single tag.
    auto rule = [&](const char* l, const char* m, const char* r, const char* h) {
        Line line;
        line.space(indent);
        line.add(std::string(l) + repeat(h, w_rank) + m + repeat(h, w_name) + m + repeat(h, w_points) + m +
                     repeat(h, w_rel) + m + repeat(h, w_move) + r,
                 frame, 2);
        return line.str();
    };
    out.push_back(rule("╔", "╤", "╗", "═"));
    {
        Line h;
        h.space(indent).add("║", frame, 2).add(" RANK ", 13).add("│", frame, 2);
        h.add(left(" GROUP", w_name), 13).add("│", frame, 2);
        h.add(right("POINTS ", w_points), 13).add("│", frame, 2);
        h.add(right("RELEASES ", w_rel), 13).add("│", frame, 2);
        h.add(right("MOVE ", w_move), 13).add("║", frame, 2);
        out.push_back(h.str());
    }
    out.push_back(rule("╟", "┼", "╢", "─"));
    for (int i = 0; i < rows; ++i) {
        const ChartRow& row = chart[static_cast<std::size_t>(i)];
        // With every=5 and rows=10 a single rule appears, before the sixth row. The i > 0 test
        // avoids a second rule straight under the header's, and every > 0 must come first, as it
        // keeps the modulo from dividing by zero.
        if (every > 0 && i > 0 && i % every == 0) out.push_back(rule("╟", "┼", "╢", "─"));
        const int style = row.rank <= 10 ? 1 : 2;
        const std::string move = movement_text(row);
        // The leader's row is told by a mark before its rank and gold figures;
        // a band would run through the row's column lines and strike it out.
        const bool leader = row.rank == 1;
        // The leader's "» 1. " is five columns wide and so fits w_rank; the mark is two bytes
        // long, but right() counts it as one character.
        const std::string rank = (leader ? "» " : "") + std::to_string(row.rank) + ". ";
        Line l;
        l.space(indent).add("║", frame, 2);
        l.add(right(rank, w_rank), leader ? 13 : row.rank <= 10 ? 22 : 24, style).add("│", frame, 2);
        l.add(left(" " + row.group, w_name), rank_colour(row.rank), style).add("│", frame, 2);
        l.add(right(std::to_string(row.points) + " ", w_points), leader ? 13 : 16, style).add("│", frame, 2);
        l.add(right(std::to_string(row.releases) + " ", w_rel), leader ? 1 : 3, style).add("│", frame, 2);
        l.add(right(move + " ", w_move), movement_colour(move), style).add("║", frame, 2);
        out.push_back(l.str());
    }
    out.push_back(rule("╚", "╧", "╝", "═"));
    return true;
}

// ---------------------------------------------------------------- {@release_lists}

// Frame colours of the boxes, in turn: sky, cyan, magenta, pale green, blue,
// orange, green, mid cyan, dim sky, mid pale green, dim cyan, dim orange.
const int BOX_FRAMES[] = {25, 16, 19, 28, 10, 22, 7, 17, 27, 29, 18, 24};

// Draws one box for each row of the yearly chart, in chart order, with all the group's releases of
// the year inside. The arguments of the directive are not passed in, and nothing here reports an
// error.
bool release_lists_directive(const IssueData& d, std::vector<std::string>& out) {
    const World& w = d.world;
    const std::vector<ChartRow>& year = chart_of(d, Scope::year);
    const std::vector<ChartRow>& alltime = chart_of(d, Scope::alltime);
    // ║ date │ title │ type │ note │ points ║: 1+12+1+40+1+9+1+5+1+8+1 = 80 columns.
    const int w_date = 12, w_title = 40, w_type = 9, w_note = 5, w_pts = 8;
    // Comes to 78, the space between the two outer borders. Top, bottom, name and sum lines have
    // no column lines and are laid out from this number.
    const int inner = w_date + 1 + w_title + 1 + w_type + 1 + w_note + 1 + w_pts;
    for (std::size_t gi = 0; gi < year.size(); ++gi) {
        const ChartRow& row = year[gi];
        const Group* g = w.find_group(row.group);
        // The colours repeat after twelve boxes, so the thirteenth takes the first one's again.
        // Colour 13 is absent from the list and is thereby kept for the leader, set on the next
        // line.
        int frame = BOX_FRAMES[gi % (sizeof BOX_FRAMES / sizeof BOX_FRAMES[0])];
        if (row.rank == 1) frame = 13;
        // Stays 0, and is printed so, when the all-time chart has no row for the group.
        int alltime_rank = 0;
        for (const ChartRow& a : alltime)
            if (a.group == row.group) alltime_rank = a.rank;

        auto rule = [&](const char* l, const char* a, const char* b, const char* c, const char* dd, const char* r,
                        const char* h) {
            Line line;
            line.add(std::string(l) + repeat(h, w_date) + a + repeat(h, w_title) + b + repeat(h, w_type) + c +
                         repeat(h, w_note) + dd + repeat(h, w_pts) + r,
                     frame, 2);
            return line.str();
        };
        {
            Line top;
            top.add("╔" + repeat("═", inner) + "╗", frame, 2);
            out.push_back(top.str());
        }
        {
            Line name;
            name.add("║", frame, 2).add(" " + row.group, 13);
            std::string info = "founded " + std::to_string(g ? g->founded : 0) + "  ·  yearly rank " +
                               std::to_string(row.rank) + "  ·  all-time rank " + std::to_string(alltime_rank) + " ";
            // Sets the info flush right: 50 columns of info start at column 1 + 78 - 50 = 29 and
            // end at 79, leaving the last column to the border. The middle dots are several bytes
            // long, so this needs text_width and not size().
            name.pad_to(1 + inner - text_width(info)).add(info, 3, 2).add("║", frame, 2);
            out.push_back(name.str());
        }
        out.push_back(rule("╠", "╤", "╤", "╤", "╤", "╣", "═"));
        {
            Line h;
            h.add("║", frame, 2).add(left(" DATE", w_date), 22).add("│", frame, 2);
            h.add(left(" TITLE", w_title), 22).add("│", frame, 2);
            h.add(left(" TYPE", w_type), 22).add("│", frame, 2);
            h.add(left(" NOTE", w_note), 22).add("│", frame, 2);
            h.add(right("POINTS ", w_pts), 22).add("║", frame, 2);
            out.push_back(h.str());
        }
        out.push_back(rule("╟", "┼", "┼", "┼", "┼", "╢", "─"));
        int month_points = 0, month_releases = 0, total = 0;
        // The list covers the whole year; the month's figures are picked out of it on the way, so
        // both sums below the list come from the rows shown above them.
        for (const Release* r : group_releases(w, row.group, w.year)) {
            const bool in_month = w.month.contains(r->date);
            if (in_month) {
                month_points += r->points;
                ++month_releases;
            }
            total += r->points;
            Line l;
            // This chart month's releases stand out by a gold date and a heavy white
            // title; the earlier ones are grey and thin.
            l.add("║", frame, 2).add(left(" " + format_date(r->date), w_date), in_month ? 13 : 3, in_month ? 1 : 2);
            l.add("│", frame, 2).add(left(" " + r->title, w_title), in_month ? 1 : 2, in_month ? 1 : 2);
            l.add("│", frame, 2).add(left(" " + type_label(*r, w), w_type), 17);
            l.add("│", frame, 2);
            const std::string notes = notes_of(*r);
            // Each mark has its own colour and so is added by itself, with the blank of "F P" as
            // plain space. Because left() can't pad such a mixture, pad_to afterwards fills the
            // cell up to column 70, where the points column's border stands.
            l.space(1);
            for (char c : notes) {
                const int colour = c == 'N' ? 4 : c == 'F' ? 13 : c == 'P' ? 7 : c == 'I' ? 16 : 1;
                if (c == ' ') l.space(1);
                else l.add(std::string(1, c), colour);
            }
            l.pad_to(1 + w_date + 1 + w_title + 1 + w_type + 1 + w_note);
            l.add("│", frame, 2).add(right(std::to_string(r->points) + " ", w_pts), r->points < 0 ? 4 : 16);
            l.add("║", frame, 2);
            out.push_back(l.str());
        }
        out.push_back(rule("╟", "┴", "┴", "┴", "┴", "╢", "─"));
        // Uses fixed columns so that both sums line up: the releases start at 48, "points" at 65,
        // and the figure fills the last 8 columns, right under the points column.
        auto sum_line = [&](const std::string& label, int releases, int points, int colour) {
            Line l;
            l.add("║", frame, 2).add(" " + label, colour);
            const std::string rel = std::to_string(releases) + (releases == 1 ? " release" : " releases");
            l.pad_to(48).add(rel, 3, 2);
            l.pad_to(1 + inner - w_pts - 6).add("points", 3, 2);
            l.add(right(std::to_string(points) + " ", w_pts), colour);
            l.add("║", frame, 2);
            return l.str();
        };
        out.push_back(sum_line("This month, " + format_date(w.month.first) + " to " + format_date(w.month.last),
                               month_releases, month_points, 1));
        // The release count is taken from the chart row, while the points are the sum of the
        // releases listed in the box.
        out.push_back(
            sum_line("TOTAL " + std::string(w.issue.count("year") ? w.issue.at("year") : "") + " (yearly chart)",
                     row.releases, total, 13));
        {
            Line bottom;
            bottom.add("╚" + repeat("═", inner) + "╝", frame, 2);
            out.push_back(bottom.str());
        }
        // Blank lines go only between boxes, so the listing doesn't end in one.
        if (gi + 1 < year.size()) out.push_back("");
    }
    return true;
}

// ---------------------------------------------------------------- {@banner}

struct BlockGlyph {
    // Lower-case input is raised by block_letters before the lookup, so the table needs capitals
    // only.
    char c;
    // Glyphs may differ in width ('I' has 3 columns, '!' has 1), but the five rows of one glyph
    // must be equally long. Rows are joined side by side, and banner_directive takes the width of
    // row 0 for all of them.
    const char* rows[5];
};

const BlockGlyph BLOCK_FONT[] = {
    {'A', {" ### ", "#   #", "#####", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#### ", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#### ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#### ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#  ##", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#####", "#   #", "#   #"}},
    {'I', {"###", " # ", " # ", " # ", "###"}},
    {'J', {"  ###", "    #", "    #", "#   #", " ### "}},
    {'K', {"#   #", "#  # ", "###  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#### ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", " ### ", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", " # # ", "  #  ", " # # ", "#   #"}},
    {'Y', {"#   #", " # # ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "   # ", "  #  ", " #   ", "#####"}},
    {'0', {" ### ", "#  ##", "# # #", "##  #", " ### "}},
    {'1', {" # ", "## ", " # ", " # ", "###"}},
    {'2', {" ### ", "#   #", "  ## ", " #   ", "#####"}},
    {'3', {"#### ", "    #", " ### ", "    #", "#### "}},
    {'4', {"#   #", "#   #", "#####", "    #", "    #"}},
    {'5', {"#####", "#    ", "#### ", "    #", "#### "}},
    {'6', {" ### ", "#    ", "#### ", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", " ### ", "#   #", " ### "}},
    {'9', {" ### ", "#   #", " ####", "    #", " ### "}},
    {' ', {"  ", "  ", "  ", "  ", "  "}},
    {'-', {"   ", "   ", "###", "   ", "   "}},
    {'!', {"#", "#", "#", " ", "#"}},
    {'.', {" ", " ", " ", " ", "#"}},
    {'?', {" ### ", "#   #", "  ## ", "     ", "  #  "}},
};

// The text was split at blanks by parse_args and is joined here with single ones. An underscore
// also becomes a space, which is the way to get several spaces in a row.
bool banner_directive(const Args& a, std::vector<std::string>& out, std::string& error) {
    std::string text;
    for (const std::string& p : a.positional) text += (text.empty() ? "" : " ") + p;
    for (char& c : text)
        if (c == '_') c = ' ';
    std::vector<std::string> rows;
    if (text.empty() || !block_letters(text, rows)) {
        error =
            "expected {@banner TEXT [colours=C,C,C,C,C] [shadow=C] [box=C] [style=S]} "
            "with letters A-Z, 0-9, space, - ! . ?";
        return false;
    }
    std::vector<int> colours = parse_colour_list(a.get("colours", "13"));
    // A single colour is spread over all five letter rows, so the drawing loop can index by row in
    // either case.
    if (colours.size() == 1) colours.assign(5, colours[0]);
    int shadow = 0, box = 0, style = 1, code = 0;
    if (colours.size() != 5) {
        error = "colours=: one colour or five, each 1..31";
        return false;
    }
    // A code has to stay one digit, since it is turned into a character by adding it to '0'
    // further down.
    if (!number_arg(a, "shadow", 0, 31, 0, shadow, error) || !number_arg(a, "box", 0, 31, 0, box, error) ||
        !number_arg(a, "style", 1, 2, 1, style, error) || !number_arg(a, "code", 0, 8, 0, code, error))
        return false;
    // With a shadow the letters get one more row and column of shade.
    const int height = shadow ? 6 : 5;
    int width = static_cast<int>(rows[0].size()) + (shadow ? 1 : 0);
    std::vector<std::string> cells(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), ' '));
    // Each '#' throws a shade mark one cell down and to the right. That cell is visited later, so
    // a '#' of its own replaces the mark and letters always cover shade. For the letter I, row 0
    // is "### " and row 1 becomes " #ss": the mark in its second column gave way to the stem.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < static_cast<int>(rows[0].size()); ++c)
            if (rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#') {
                cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
                if (shadow) {
                    char& s = cells[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(c + 1)];
                    if (s == ' ') s = 's';
                }
            }
    // Three blanks stand on either side of the letters, and the frame adds two more columns.
    // "HELLO" without shadow is 5 * 5 + 4 = 29 wide, so boxed it takes 37 and is indented by (80 -
    // 37) / 2 = 21.
    const int inner = width + 6;
    const int outer = box ? inner + 2 : width;
    // Checked before anything is drawn; it also guarantees that the indent is not negative. Boxed
    // letters may be 72 columns wide at most, shadow included.
    if (outer > 80) {
        error = "the banner is " + std::to_string(outer) + " columns wide; 80 fit";
        return false;
    }
    const int indent = (80 - outer) / 2;
    auto box_line = [&](const std::string& l, const std::string& r) {
        Line line;
        line.space(indent).add(l + repeat("═", inner) + r, box, 2);
        return line.str();
    };
    if (box) {
        out.push_back(box_line("╔", "╗"));
        Line pad;
        pad.space(indent).add("║", box, 2).space(inner).add("║", box, 2);
        out.push_back(pad.str());
    }
    for (int r = 0; r < height; ++r) {
        Line line;
        line.space(indent);
        if (box) line.add("║", box, 2).space(3);
        // The sixth row, present only with a shadow, has no colour of its own; min keeps the index
        // within the five. That row holds shade alone, which is drawn in the shadow colour.
        const int colour = colours[static_cast<std::size_t>(std::min(r, 4))];
        const std::string& row = cells[static_cast<std::size_t>(r)];
        std::size_t c = 0;
        while (c < row.size()) {
            // Gathers equal neighbours into one run, so " #ss" becomes a space, one block and one
            // piece of two shades instead of a tag for each cell.
            std::size_t e = c;
            while (e < row.size() && row[e] == row[c]) ++e;
            const int n = static_cast<int>(e - c);
            if (row[c] == '#') line.add(repeat("█", n), colour, style);
            else if (row[c] == 's') line.add(repeat("░", n), shadow, 2);
            else line.space(n);
            c = e;
        }
        if (box) line.pad_to(indent + 1 + inner).add("║", box, 2);
        // Applies to the rows with letters, not to the frame and padding lines of the box. With
        // code 0 the line gets no prefix.
        line.code = static_cast<char>('0' + code);
        out.push_back(line.str());
    }
    if (box) {
        Line pad;
        pad.space(indent).add("║", box, 2).space(inner).add("║", box, 2);
        out.push_back(pad.str());
        out.push_back(box_line("╚", "╝"));
    }
    return true;
}

// ---------------------------------------------------------------- rules tables

bool rules_types_directive(const IssueData& d, std::vector<std::string>& out) {
    const int f = 12;  // frame colour
    // With five column lines these widths make 77 columns, the same as the table of
    // rules_values_directive, so the two match in width when shown together. Keep both sums equal
    // when changing one.
    const int w_type = 9, w_base = 6, w_first = 7, w_desc = 50;
    auto rule = [&](const char* l, const char* m, const char* r, const char* h) {
        Line line;
        line.space(2).add(std::string(l) + repeat(h, w_type) + m + repeat(h, w_base) + m + repeat(h, w_first) + m +
                              repeat(h, w_desc) + r,
                          f, 2);
        return line.str();
    };
    out.push_back(rule("┌", "┬", "┐", "─"));
    Line h;
    h.space(2).add("│", f, 2).add(left(" TYPE", w_type), 13).add("│", f, 2);
    h.add(right("BASE ", w_base), 13).add("│", f, 2).add(right("FIRST ", w_first), 13);
    h.add("│", f, 2).add(left(" WHAT IT IS", w_desc), 13).add("│", f, 2);
    out.push_back(h.str());
    out.push_back(rule("├", "┼", "┤", "─"));
    // Rows follow the order of the rules' own type list.
    for (const ReleaseType& t : d.world.rules.types) {
        Line l;
        l.space(2).add("│", f, 2).add(left(" " + t.key, w_type), 17).add("│", f, 2);
        l.add(right(std::to_string(t.base) + " ", w_base), 16).add("│", f, 2);
        // A type that is never first shows no bonus at all, not a "+0" it could never earn.
        l.add(right((t.never_first ? std::string("never") : "+" + std::to_string(t.first_bonus)) + " ", w_first), 13)
            .add("│", f, 2);
        l.add(left(" " + t.description, w_desc), 1, 2).add("│", f, 2);
        out.push_back(l.str());
    }
    out.push_back(rule("└", "┴", "┘", "─"));
    return true;
}

bool rules_values_directive(const IssueData& d, std::vector<std::string>& out) {
    const int f = 12;
    const int w_name = 17, w_value = 10, w_note = 46;
    // Fixes both the choice and the order of the values; a value added to the rules appears on the
    // page only once it is listed here with a label.
    static const std::pair<const char*, const char*> SHOWN[] = {
        {"disc_bonus", "Extra disc"},
        {"proper_bonus", "Proper"},
        {"internal_divisor", "Internal"},
        {"nuke_penalty", "Nuke"},
    };
    auto rule = [&](const char* l, const char* m, const char* r, const char* h) {
        Line line;
        line.space(2).add(std::string(l) + repeat(h, w_name) + m + repeat(h, w_value) + m + repeat(h, w_note) + r, f,
                          2);
        return line.str();
    };
    out.push_back(rule("┌", "┬", "┐", "─"));
    for (const auto& [key, label] : SHOWN) {
        const int v = d.world.rules.value(key);
        // The divisor is no amount of points and is therefore shown as a division, such as "base ÷
        // 2". Other values get a plus sign when positive, while a negative one brings its own
        // minus.
        const std::string shown_value = std::string(key) == "internal_divisor"
                                            ? "base ÷ " + std::to_string(v)
                                            : (v > 0 ? "+" + std::to_string(v) : std::to_string(v));
        Line l;
        l.space(2).add("│", f, 2).add(left(std::string(" ") + label, w_name), 17).add("│", f, 2);
        l.add(right(shown_value + " ", w_value), v < 0 ? 4 : 16).add("│", f, 2);
        // The note is optional: without one the cell is left blank, but still padded to hold the
        // border in place.
        const auto note = d.world.rules.value_notes.find(key);
        l.add(left(" " + (note == d.world.rules.value_notes.end() ? "" : note->second), w_note), 1, 2);
        l.add("│", f, 2);
        out.push_back(l.str());
    }
    out.push_back(rule("└", "┴", "┘", "─"));
    return true;
}

// The worked calculation of one release's points, as the rules page shows it.
std::vector<std::string> calculation_lines(const World& w, const Release& r) {
    std::vector<std::string> out;
    const ReleaseType* t = w.rules.find_type(r.type);
    Line head;
    head.space(4).add(format_date(r.date), 3, 2).space(2).add(r.group, 13).space(2);
    head.add("\"" + r.title + "\"", 1).space(2).add(type_label(r, w), 17);
    out.push_back(head.str());
    // Dots fill the label up so that the values stand in one column: "points of the release" has
    // 21 characters and gets 31 dots. A label longer than 50 still gets two dots and moves its
    // value to the right.
    auto step = [&](const std::string& what, const std::string& value, int colour) {
        Line l;
        std::string dots = " " + repeat(".", std::max(2, 52 - text_width(what))) + " ";
        l.space(6).add(what, 2, 2).add(dots, 3, 2).add(right(value, 4), colour);
        out.push_back(l.str());
    };
    auto signed_value = [](int v) { return v >= 0 ? "+" + std::to_string(v) : std::to_string(v); };
    // The penalty stands alone, so a nuked release shows no base, disc or proper step.
    if (r.nuked) {
        step("nuked: the nuke penalty and nothing else", signed_value(w.rules.value("nuke_penalty")), 4);
    } else if (t) {
        step("base points of " + r.type, std::to_string(t->base), 16);
        if (r.internal) {
            // Integer division drops the remainder: a base of 15 with a divisor of 2 gives 7.
            const int halved = t->base / w.rules.value("internal_divisor");
            step("internal: base / " + std::to_string(w.rules.value("internal_divisor")) +
                     ", rounded down, no first bonus",
                 std::to_string(halved), 16);
        } else if (r.first) {
            step("first good release of the title in " + r.type, signed_value(t->first_bonus), 13);
        } else if (t->never_first) {
            step("a " + r.type + " is never first", "+0", 3);
        } else {
            step("not the first release of the title in " + r.type, "+0", 3);
        }
        // The step is shown for every type with discs, even when it adds nothing: one disc reads
        // "0 discs beyond the first". With 3 discs and a bonus of 2 the value is +4.
        if (t->has_discs) {
            const int extra = r.discs - 1;
            step(std::to_string(extra) + (extra == 1 ? " disc" : " discs") + " beyond the first",
                 signed_value(extra * w.rules.value("disc_bonus")), 16);
        }
        if (r.proper) step("proper", signed_value(w.rules.value("proper_bonus")), 7);
    }
    Line sep;
    sep.space(6).add(repeat("─", 62), 3, 2);
    out.push_back(sep.str());
    step("points of the release", std::to_string(r.points), r.points < 0 ? 4 : 13);
    return out;
}

bool example_directive(const IssueData& d, const Args& a, std::vector<std::string>& out, std::string& error) {
    const World& w = d.world;
    const std::string kind = a.positional.empty() ? "" : a.positional[0];
    // Most kinds exclude the flags that would bring other rules into the calculation. For "repeat"
    // the type must be able to be first at all; otherwise calculation_lines would explain the +0
    // by the type and not by an earlier release.
    auto matches = [&](const Release& r) {
        const ReleaseType* t = w.rules.find_type(r.type);
        if (kind == "discs") return !r.nuked && !r.internal && r.first && t && t->has_discs && r.discs > 1;
        if (kind == "first") return !r.nuked && !r.internal && r.first && !r.proper && r.type != "ISO";
        if (kind == "repeat")
            return !r.nuked && !r.internal && !r.first && !r.proper && r.discs == 1 && t && !t->never_first;
        if (kind == "internal") return r.internal && !r.nuked && !r.proper;
        if (kind == "nuked") return r.nuked;
        if (kind == "proper") return r.proper && !r.nuked && !r.internal;
        return false;
    };
    // Takes the first match in the order of w.releases, so the example shown can change when
    // releases are added or reordered. An empty kind matches nothing and ends at the usage message
    // below.
    for (const Release& r : w.releases) {
        if (w.month.contains(r.date) && matches(r)) {
            out = calculation_lines(w, r);
            return true;
        }
    }
    error = kind.empty() ? "expected {@example discs|first|repeat|internal|nuked|proper}"
                         : "no release of the month fits the example '" + kind + "'";
    return false;
}

// The month's releases of one group with their points and the sum.
bool tally_directive(const IssueData& d, const Args& a, std::vector<std::string>& out, std::string& error) {
    const World& w = d.world;
    if (a.positional.empty() || !w.find_group(a.positional[0])) {
        error = "expected {@tally GROUP}";
        return false;
    }
    const std::string& group = a.positional[0];
    // The sum is a running one: each row prints it in its last column, so the final row already
    // shows the total.
    int sum = 0, count = 0;
    for (const Release* r : group_releases(w, group, w.month)) {
        sum += r->points;
        ++count;
        Line l;
        l.space(4).add(format_date(r->date), 3, 2).space(2).add(left(r->title, 38), 1);
        l.space(1).add(left(type_label(*r, w), 8), 17);
        l.add(left(notes_of(*r), 4), r->nuked ? 4 : 13)
            .add(right(std::to_string(r->points), 5), r->points < 0 ? 4 : 16);
        l.add(right(std::to_string(sum), 7), 3, 2);
        out.push_back(l.str());
    }
    Line sep;
    sep.space(4).add(repeat("─", 71), 3, 2);
    out.push_back(sep.str());
    // Compares the sum of the listed releases with the chart's figure, so a page whose tally and
    // chart disagree fails instead of printing both. The total line is written only when the group
    // has a row in the month's chart.
    for (const ChartRow& row : chart_of(d, Scope::month)) {
        if (row.group != group) continue;
        if (row.points != sum) {
            error = "the tally does not match the chart";
            return false;
        }
        Line l;
        l.space(4).add(std::to_string(count) + " releases of " + group + " this month", 1);
        // "total" begins at column 61, and 5 + 9 more columns end at 75, exactly where the
        // separator of 71 after an indent of 4 ends.
        l.pad_to(61).add("total", 3, 2).add(right(std::to_string(sum), 9), 13);
        out.push_back(l.str());
    }
    return true;
}

// Releases and points per release type within a period.
bool types_directive(const IssueData& d, const Args& a, std::vector<std::string>& out, std::string& error) {
    Scope scope{};
    // The all-time scope is refused here, before scope_period is asked for a period.
    if (a.positional.empty() || !parse_scope(a.positional[0], scope) || scope == Scope::alltime) {
        error = "expected {@types month|year}";
        return false;
    }
    const World& w = d.world;
    const Period& p = scope_period(w, scope);
    int all_rel = 0, all_pts = 0;
    std::map<std::string, std::pair<int, int>> per;
    std::map<std::string, int> nukes;
    for (const Release& r : w.releases) {
        if (!p.contains(r.date)) continue;
        per[r.type].first += 1;
        per[r.type].second += r.points;
        nukes[r.type] += r.nuked ? 1 : 0;
        all_rel += 1;
        all_pts += r.points;
    }
    const int f = 26;
    Line h;
    h.space(6).add(left("TYPE", 10), 13).add(right("RELEASES", 10), 13).add(right("NUKED", 8), 13);
    h.add(right("POINTS", 10), 13).add(right("SHARE", 8), 13);
    out.push_back(h.str());
    Line s;
    s.space(6).add(repeat("─", 46), f, 2);
    out.push_back(s.str());
    for (const ReleaseType& t : w.rules.types) {
        // Indexing creates a zero entry for a type without releases in the period, so each type of
        // the rules gets its row. The reference stays valid when nukes is indexed below, since
        // that is another map.
        const auto& [rel, pts] = per[t.key];
        char share[16];
        // Adding half the divisor rounds positive shares to the nearest percent: 2 of 3 points
        // gives (200 + 1) / 3 = 67. Each row is rounded alone, so the column need not add up to
        // 100. A total of 0 points gives 0% instead of a division by zero.
        std::snprintf(share, sizeof share, "%d%%", all_pts ? (pts * 100 + all_pts / 2) / all_pts : 0);
        Line l;
        l.space(6).add(left(t.key, 10), 17).add(right(std::to_string(rel), 10), 1, 2);
        l.add(right(std::to_string(nukes[t.key]), 8), nukes[t.key] ? 4 : 3, 2);
        l.add(right(std::to_string(pts), 10), 16).add(right(share, 8), 3, 2);
        out.push_back(l.str());
    }
    out.push_back(s.str());
    Line t;
    t.space(6).add(left("ALL", 10), 1).add(right(std::to_string(all_rel), 10), 1);
    int all_nukes = 0;
    for (const auto& [k, n] : nukes) all_nukes += n;
    t.add(right(std::to_string(all_nukes), 8), 4).add(right(std::to_string(all_pts), 10), 13);
    out.push_back(t.str());
    return true;
}

// The titles released most often within a period.
bool top_titles_directive(const IssueData& d, const Args& a, std::vector<std::string>& out, std::string& error) {
    Scope scope{};
    int rows = 0;
    // Only the presence of rows is tested here; its range depends on the number of distinct titles
    // and is checked after they have been counted.
    if (a.positional.empty() || !parse_scope(a.positional[0], scope) || scope == Scope::alltime ||
        !a.named.count("rows")) {
        error = "expected {@titles month|year rows=N}";
        return false;
    }
    const World& w = d.world;
    const Period& p = scope_period(w, scope);
    std::map<std::string, std::set<std::string>> groups;
    std::map<std::string, int> count;
    std::map<std::string, Date> first;
    for (const Release& r : w.releases) {
        if (!p.contains(r.date)) continue;
        count[r.title] += 1;
        groups[r.title].insert(r.group);
        // The count test must come first: first[r.title] on a new title would insert an empty Date
        // and compare against that.
        if (!first.count(r.title) || r.date < first[r.title]) first[r.title] = r.date;
    }
    std::vector<std::string> titles;
    for (const auto& [title, n] : count) titles.push_back(title);
    // More releases come first, then the earlier first date. The titles arrive in the map's
    // alphabetical order and the sort is stable, so full ties stay alphabetical and the page comes
    // out the same on each run.
    std::stable_sort(titles.begin(), titles.end(), [&](const std::string& x, const std::string& y) {
        if (count[x] != count[y]) return count[x] > count[y];
        return first[x] < first[y];
    });
    if (!number_arg(a, "rows", 1, static_cast<long>(titles.size()), 0, rows, error)) return false;
    for (int i = 0; i < rows; ++i) {
        const std::string& title = titles[static_cast<std::size_t>(i)];
        Line l;
        l.space(6).add(right(std::to_string(i + 1) + ".", 3), 22).space(2).add(left(title, 38), 1);
        l.add(right(std::to_string(count[title]), 4), 16).add(" releases", 3, 2);
        l.add(right(std::to_string(groups[title].size()), 4), 16).add(" groups", 3, 2);
        out.push_back(l.str());
    }
    return true;
}

// {@expect claim}: no line; the claim must hold.
bool expect_directive(const IssueData& d, std::string_view directive, std::string& error) {
    Claim claim;
    // Cuts off the six letters of "expect", which must therefore stand at the very start of the
    // directive. The min keeps substr from throwing on a shorter text.
    if (!parse_claim(directive.substr(std::min<std::size_t>(directive.size(), 6)), claim, error)) return false;
    const VariableLookup lookup = [&d](std::string_view name, std::string& value) {
        return issue_variable(d, name, value);
    };
    if (check_claim(claim, lookup, error)) return true;
    // The old error is read on the right-hand side before it is replaced, so the reason given by
    // check_claim ends the new message.
    error = "the page claims '" + claim.name + " " + claim.op + " " + claim.value + "': " + error;
    return false;
}

// ---------------------------------------------------------------- variables

}  // namespace

// Escapes the backslash as well as the braces, since a backslash in a title would otherwise act on
// the character after it. Going byte by byte does no harm to UTF-8, whose multi-byte characters
// contain no ASCII bytes. Measure widths on the text before escaping.
std::string escape_markup(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '{' || c == '}' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Sets the glyphs side by side with one blank column between them: "HI" is 5 + 1 + 3 = 9 wide. A
// space glyph has two columns and a gap on each side, so words stand four columns apart. Empty
// text or a character outside the font gives false, in the latter case with rows partly filled.
bool block_letters(std::string_view text, std::vector<std::string>& rows) {
    rows.assign(5, "");
    bool first = true;
    for (char raw : text) {
        const char c = static_cast<char>(raw >= 'a' && raw <= 'z' ? raw - 32 : raw);
        const BlockGlyph* glyph = nullptr;
        for (const BlockGlyph& g : BLOCK_FONT)
            if (g.c == c) glyph = &g;
        if (!glyph) return false;
        for (int r = 0; r < 5; ++r) {
            if (!first) rows[static_cast<std::size_t>(r)] += ' ';
            rows[static_cast<std::size_t>(r)] += glyph->rows[r];
        }
        first = false;
    }
    return !first;
}

// Lines are cleared first, so nothing from an earlier call remains. After a false return use only
// error, as tally may have added rows before its check failed. A new directive needs its branch
// here, and its name must be a single word.
bool issue_directive(const IssueData& d, std::string_view directive, std::vector<std::string>& lines,
                     std::string& error) {
    const Args a = parse_args(directive);
    lines.clear();
    if (a.name == "chart") return chart_directive(d, a, lines, error);
    if (a.name == "release_lists") return release_lists_directive(d, lines);
    if (a.name == "banner") return banner_directive(a, lines, error);
    if (a.name == "rules_types") return rules_types_directive(d, lines);
    if (a.name == "rules_values") return rules_values_directive(d, lines);
    if (a.name == "example") return example_directive(d, a, lines, error);
    if (a.name == "tally") return tally_directive(d, a, lines, error);
    if (a.name == "types") return types_directive(d, a, lines, error);
    if (a.name == "titles") return top_titles_directive(d, a, lines, error);
    if (a.name == "expect") return expect_directive(d, directive, error);
    error = "unknown directive '" + a.name + "'";
    return false;
}

// Both callbacks hold a reference to data, not a copy, so the IssueData must outlive the returned
// context and any copy made of it.
PageContext issue_context(const IssueData& data) {
    PageContext c;
    c.variable = [&data](std::string_view name, std::string& value) { return issue_variable(data, name, value); };
    c.directive = [&data](std::string_view directive, std::vector<std::string>& lines, std::string& error) {
        return issue_directive(data, directive, lines, error);
    };
    return c;
}

}  // namespace pages
