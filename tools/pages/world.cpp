/*
 * Reads issue.txt, groups.txt, rules.txt and releases.txt into a World, checks them and scores the
 * releases. load_world sets the order: issue, groups and rules first, since the releases are
 * checked against them, then the dupe check and last the scoring. The loaders get their lines from
 * read_data_file, directly or through read_key_values, and report mistakes through a FileCheck as
 * Diagnostics with line and column, going on where they can so that one run shows several. The
 * readers for numbers and dates serve the page variables too.
 */
#include "world.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <tuple>

#include "tool_io.h"

namespace pages {
namespace {

// Carriage returns go as well, so files with Windows line ends read the same. A text of nothing
// but blanks gives an empty string.
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// One field of a '|'-separated line and the column where its text starts.
struct Field {
    std::string text;
    // Counted from 1, as the Diagnostics are.
    int column = 1;
};

// Gives at least one part, even for an empty text, so callers may look at the first without a
// test. Empty parts are kept: "a||b" has three, and a separator at the end adds an empty last one.
std::vector<Field> split(const std::string& s, char sep) {
    std::vector<Field> parts;
    std::size_t from = 0;
    while (true) {
        std::size_t to = s.find(sep, from);
        if (to == std::string::npos) to = s.size();
        std::size_t lead = from;
        while (lead < to && (s[lead] == ' ' || s[lead] == '\t')) ++lead;
        // In "A | B" the second part begins at index 3 and its text at index 4, so its column is
        // 5.
        parts.push_back({trim(s.substr(from, to - from)), static_cast<int>(lead) + 1});
        if (to == s.size()) break;
        from = to + 1;
    }
    return parts;
}

// month must be 1..12, as it indexes the table.
int days_in_month(int year, int month) {
    static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year by the 400 rule, 1900 is not by the 100 rule.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return DAYS[month - 1];
}

}  // namespace

// Reads a whole number with an optional sign and checks that it lies in lo..hi, both included. On
// failure out keeps its old value and why says what is wrong; on success why is left alone. lo and
// hi must themselves fit an int, because the result is cast to one.
bool parse_number(const std::string& text, long lo, long hi, int& out, std::string& why) {
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Catches the empty text (0 >= 0) as well as a lone sign (1 >= 1).
    if (sign >= text.size()) {
        why = tool_io::quoted(text) + " is not a whole number";
        return false;
    }
    long value = 0;
    bool huge = false;
    for (std::size_t k = sign; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') {
            why = tool_io::quoted(text) + " is not a whole number";
            return false;
        }
        // A number this long is only marked and the loop reads on, so that a letter further along
        // is still reported as no whole number rather than as out of range.
        if (value > 1000000000L) huge = true;
        else value = value * 10 + (text[k] - '0');
    }
    if (sign && text[0] == '-') value = -value;
    if (huge || value < lo || value > hi) {
        why = tool_io::quoted(text) + " outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool read_input_file(const std::string& path, std::string& out, std::vector<Diagnostic>& errors) {
    const std::string what = tool_io::read_file(path, MAX_INPUT_BYTES, out);
    if (!what.empty()) errors.push_back({path, 1, 1, what});
    return what.empty();
}

// Takes exactly dd-mm-yyyy and stores the number yyyymmdd: 05-04-2010 becomes 20100405. Dates held
// this way compare in calendar order with plain < and <=. On failure out is unchanged.
bool parse_date(const std::string& text, Date& out) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
    // With the digits checked here, std::stoi below cannot meet text it would throw on.
    for (std::size_t k : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    const int d = std::stoi(text.substr(0, 2)), m = std::stoi(text.substr(3, 2)), y = std::stoi(text.substr(6, 4));
    // The month is tested before days_in_month is called, which would otherwise index outside its
    // table.
    if (m < 1 || m > 12 || d < 1 || y < 1980 || y > 2100 || d > days_in_month(y, m)) return false;
    out = y * 10000 + m * 100 + d;
    return true;
}

// The reverse of parse_date: 20100405 becomes 05-04-2010.
std::string format_date(Date d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d % 100, (d / 100) % 100, d / 10000);
    return buf;
}

// Expects a valid date. 31-12-2009 gives day 32, which is too many, so day 1 of month 13, which
// becomes 01-01-2010.
Date next_day(Date d) {
    int y = d / 10000, m = (d / 100) % 100, day = d % 100 + 1;
    if (day > days_in_month(y, m)) {
        day = 1;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return y * 10000 + m * 100 + day;
}

// Days from a to b: 0 for the same day, negative when b is earlier. A period with both ends
// included is one day longer.
int days_from(Date a, Date b) {
    // Days since a fixed epoch (the civil-from-days inverse, Gregorian calendar).
    auto serial = [](Date d) {
        int y = d / 10000, m = (d / 100) % 100;
        const int day = d % 100;
        // January and February count as months 13 and 14 of the year before, which puts the leap
        // day at the end of the counted year, where it shifts no later month.
        if (m <= 2) {
            --y;
            m += 12;
        }
        // The term with 153 gives the days before the month, counted from March: March 0, April
        // 155 / 5 = 31, May 308 / 5 = 61.
        return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + day;
    };
    return serial(b) - serial(a);
}

// The pointer leads into types, so it must not be kept while types are still being added.
const ReleaseType* Rules::find_type(const std::string& key) const {
    for (const ReleaseType& t : types)
        if (t.key == key) return &t;
    return nullptr;
}

// A missing name reads as 0. load_rules insists on the four names in RULE_VALUES, so after a
// successful load release_points finds the ones it asks for.
int Rules::value(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

// As with find_type, the pointer leads into the list itself and is not to be kept while groups are
// added.
const Group* World::find_group(const std::string& name) const {
    for (const Group& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

// Appends the lines that hold data, trimmed and with their numbers. A bad line is reported and
// left out while reading goes on, so after false lines may be filled but incomplete, and the
// callers here stop.
bool read_data_file(const std::string& path, std::vector<DataLine>& lines, std::vector<Diagnostic>& errors) {
    std::string text;
    if (!read_input_file(path, text, errors)) return false;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        // Counts comments, blank lines and refused lines too, so that the numbers match the file.
        ++n;
        if (line.size() > MAX_DATA_LINE) {
            errors.push_back(
                {path, n, static_cast<int>(MAX_DATA_LINE) + 1,
                 "line of " + std::to_string(line.size()) + " characters; at most " + std::to_string(MAX_DATA_LINE)});
            ok = false;
            continue;
        }
        // Every byte is checked where it stands, comments included: a bad one
        // is named at its own line, not at the page that shows the value.
        std::size_t at = 0;
        if (const std::string problem = tool_io::text_problem(line, MAX_DATA_LINE, at); !problem.empty()) {
            errors.push_back({path, n, static_cast<int>(at) + 1, problem});
            ok = false;
            continue;
        }
        const std::string t = trim(line);
        // A # opens a comment only as the first character of the trimmed line; further along it is
        // part of the text.
        if (t.empty() || t[0] == '#') continue;
        lines.push_back({n, t});
    }
    return ok;
}

// Splits at the first =, so a value may contain one or be empty, but a key may not be empty.
// values and lines get the same keys, which lets callers report a value at its line.
bool read_key_values(const std::string& path, KeyValues& out, std::vector<Diagnostic>& errors) {
    std::vector<DataLine> lines;
    if (!read_data_file(path, lines, errors)) return false;
    bool ok = true;
    for (const auto& [n, t] : lines) {
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
            errors.push_back({path, n, 1, "expected 'key = value'"});
            ok = false;
            continue;
        }
        const std::string key = trim(t.substr(0, eq));
        // The second value still replaces the first, but the result is false.
        if (out.values.count(key)) {
            errors.push_back({path, n, 1, "key " + tool_io::quoted(key) + " given twice"});
            ok = false;
        }
        out.values[key] = trim(t.substr(eq + 1));
        out.lines[key] = n;
    }
    return ok;
}

// With base 10, first bonus 5, disc bonus 2 and proper bonus 1, a first proper on 3 discs scores
// 10 + 5 + 2 * 2 + 1 = 20. score_releases must have set first before this is called.
int release_points(const Rules& rules, const Release& r) {
    // A nuked release scores the penalty alone, whatever its type and flags.
    if (r.nuked) return rules.value("nuke_penalty");
    const ReleaseType* type = rules.find_type(r.type);
    if (!type) return 0;
    int points = type->base;
    if (r.internal) {
        // Whole division: a base of 5 with a divisor of 2 gives 2. The disc and proper bonuses are
        // added afterwards and so are not divided.
        points = points / rules.value("internal_divisor");  // at least 1, checked on load
    } else if (r.first) {
        points += type->first_bonus;
    }
    // The first disc is covered by the base, so a single disc adds nothing.
    if (type->has_discs) points += rules.value("disc_bonus") * (r.discs - 1);
    if (r.proper) points += rules.value("proper_bonus");
    return points;
}

// Works in two passes: the first decides in date order which release came first with its title and
// type, the second gives out the points, which depend on that. The order of world.releases itself
// does not change.
void score_releases(World& world) {
    // By date and, on the same day, by order in releases.txt.
    std::vector<std::size_t> order(world.releases.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The sort has to be stable, since that is what keeps the file order for releases of the same
    // day.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return world.releases[a].date < world.releases[b].date; });
    // Title and type without the group: one release is first among all groups, and the same title
    // in another type has a first of its own.
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t i : order) {
        Release& r = world.releases[i];
        r.first = false;
        const ReleaseType* type = world.rules.find_type(r.type);
        // These leave before the insert and so do not use up the title; a later regular release of
        // it can still be first.
        if (r.nuked || r.internal || (type && type->never_first)) continue;
        if (seen.insert({r.title, r.type}).second) r.first = true;
    }
    for (Release& r : world.releases) r.points = release_points(world.rules, r);
}

namespace {

// Collects the errors of one file; `number` and `date` read a field in range.
struct FileCheck {
    // Both members are references, so the path and the error list must live as long as the check
    // does.
    const std::string& path;
    std::vector<Diagnostic>& errors;
    // Goes from true to false and not back, so a loader can return it after its last check.
    bool ok = true;

    void bad(int line, int column, const std::string& message) {
        errors.push_back({path, line, column, message});
        ok = false;
    }
    // Reports a bad number at the column of its field, and leaves out as it was.
    bool number(int line, const Field& f, long lo, long hi, int& out) {
        std::string why;
        if (parse_number(f.text, lo, hi, out, why)) return true;
        bad(line, f.column, why);
        return false;
    }
};

// The keys of issue.txt, each one the pages may show as {$issue.KEY}.
const char* const ISSUE_KEYS[] = {"number",
                                  "release_date",
                                  "year",
                                  "month_start",
                                  "month_end",
                                  "month_name",
                                  "previous_month_start",
                                  "previous_month_end",
                                  "year_start",
                                  "records_start",
                                  "first_issue"};

// Reads issue.txt, sets the periods of the charts and checks their order. The dates and the two
// numbers are required; other known keys may be missing and are kept as text in world.issue.
bool load_issue(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/issue.txt";
    KeyValues kv;
    if (!read_key_values(path, kv, errors)) return false;
    world.issue = kv.values;
    FileCheck check{path, errors};
    // A misspelt key would be no key at all: refused at its line.
    std::vector<std::pair<int, std::string>> unknown;
    // lines is ordered by key, so the unknown ones are gathered and sorted by line number to be
    // reported in file order.
    for (const auto& [key, line] : kv.lines)
        if (std::find(std::begin(ISSUE_KEYS), std::end(ISSUE_KEYS), key) == std::end(ISSUE_KEYS))
            unknown.emplace_back(line, key);
    std::sort(unknown.begin(), unknown.end());
    for (const auto& [line, key] : unknown) {
        std::string known;
        for (const char* k : ISSUE_KEYS) known += (known.empty() ? "" : ", ") + std::string(k);
        check.bad(line, 1, "unknown key " + tool_io::quoted(key) + " (issue.txt has " + known + ")");
    }
    auto date = [&](const char* key, Date& out) {
        auto it = kv.values.find(key);
        if (it == kv.values.end()) {
            check.bad(1, 1, std::string("needs '") + key + " = dd-mm-yyyy'");
        } else if (!parse_date(it->second, out)) {
            const int line = kv.lines[key];
            check.bad(line, 1, "bad date " + tool_io::quoted(it->second) + " for " + key + " (dd-mm-yyyy)");
        }
    };
    date("month_start", world.month.first);
    date("month_end", world.month.last);
    date("previous_month_start", world.previous_month.first);
    date("previous_month_end", world.previous_month.last);
    date("year_start", world.year.first);
    date("first_issue", world.first_issue);
    // The pages print these as written, so they are read like the dates:
    // whole decimal numbers in range, kept in their plain form.
    auto whole = [&](const char* key, long lo, long hi) {
        auto it = kv.values.find(key);
        int value = 0;
        if (it == kv.values.end()) {
            check.bad(1, 1, std::string("needs '") + key + " = N'");
        } else if (!it->second.empty() && (it->second[0] == '+' || it->second[0] == '-')) {
            check.bad(kv.lines[key], 1, tool_io::quoted(it->second) + " is not a whole number");
        } else if (check.number(kv.lines[key], Field{it->second, 1}, lo, hi, value)) {
            // Stores the plain form that the pages print, so 007 becomes 7.
            world.issue[key] = std::to_string(value);
        }
    };
    whole("number", 1, 999);
    whole("year", 1980, 2100);
    // The periods and comparisons below need the dates, so they wait until each one has been read.
    if (!check.ok) return false;
    // The yearly chart runs up to the end of the issue's month, not to the end of the calendar
    // year.
    world.year.last = world.month.last;
    // The same start but one month less, ending where the previous month ends.
    world.previous_year = {world.year.first, world.previous_month.last};
    // Equal dates pass. A wrong pair is reported at the line of the key that should be the later
    // one.
    auto order = [&](Date a, Date b, const char* a_key, const char* b_key) {
        if (a <= b) return;
        check.bad(kv.lines[b_key], 1, std::string(b_key) + " lies before " + a_key);
    };
    // Together these give first_issue <= year_start <= previous_month_start <= previous_month_end
    // <= month_start <= month_end, so the yearly period cannot end before it starts.
    order(world.month.first, world.month.last, "month_start", "month_end");
    order(world.previous_month.first, world.previous_month.last, "previous_month_start", "previous_month_end");
    order(world.year.first, world.previous_month.first, "year_start", "previous_month_start");
    order(world.previous_month.last, world.month.first, "previous_month_end", "month_start");
    order(world.first_issue, world.year.first, "first_issue", "year_start");
    return check.ok;
}

// One group per line with four fields. A line with a wrong number of fields or a bad number is
// skipped. A group with a bad name is still added, which lets a later line with the same name be
// recognised, though the load fails in the end.
bool load_groups(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/groups.txt";
    std::vector<DataLine> lines;
    if (!read_data_file(path, lines, errors)) return false;
    FileCheck check{path, errors};
    for (const auto& [n, t] : lines) {
        const auto f = split(t, '|');
        Group g;
        if (f.size() != 4 || f[0].text.empty()) {
            check.bad(n, 1, "expected 'NAME | founded | points before | releases before'");
            continue;
        }
        if (!check.number(n, f[1], 1970, 2100, g.founded) ||
            !check.number(n, f[2], -1000000, 10000000, g.history_points) ||
            !check.number(n, f[3], 0, 1000000, g.history_releases))
            continue;
        g.name = f[0].text;
        if (g.name.size() > 20) check.bad(n, f[0].column, "group name longer than 20 characters");
        for (char c : g.name) {
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                // One message per name is enough, hence the break.
                check.bad(n, f[0].column, "group names are plain ASCII");
                break;
            }
        }
        // Has to come before push_back, or the group would find itself.
        if (world.find_group(g.name)) check.bad(n, f[0].column, "group " + tool_io::quoted(g.name) + " listed twice");
        world.groups.push_back(g);
    }
    return check.ok;
}

// The named values of the points system and the range each may take.
struct ValueRange {
    const char* key;
    long lo, hi;
};
// Serves both to check the values given and, at the end of load_rules, to find the missing ones,
// so a new row here also makes its value required.
constexpr ValueRange RULE_VALUES[] = {
    {"disc_bonus", 0, 100},
    {"proper_bonus", 0, 100},
    {"internal_divisor", 1, 100},  // internal releases score base / divisor
    {"nuke_penalty", -100, 0},
};

// Reads two kinds of line, told apart by their first field: release types with six fields and
// named values with four. Whatever fits neither is reported. The required values and at least one
// type are checked after the loop, when the whole file is known.
bool load_rules(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/rules.txt";
    std::vector<DataLine> lines;
    if (!read_data_file(path, lines, errors)) return false;
    FileCheck check{path, errors};
    for (const auto& [n, t] : lines) {
        const auto f = split(t, '|');
        if (f[0].text == "type" && f.size() == 6) {
            ReleaseType type;
            type.key = f[1].text;
            if (type.key.empty() || world.rules.find_type(type.key)) {
                check.bad(n, f[1].column, "release type " + tool_io::quoted(type.key) + " empty or given twice");
                continue;
            }
            if (!check.number(n, f[2], 0, 1000, type.base) || !check.number(n, f[3], 0, 1000, type.first_bonus))
                continue;
            // Several flags may stand in the field, parted by blanks; "-" stands for none.
            std::istringstream flags(f[4].text);
            std::string flag;
            while (flags >> flag) {
                if (flag == "discs") type.has_discs = true;
                else if (flag == "never_first") type.never_first = true;
                else if (flag != "-")
                    check.bad(n, f[4].column,
                              "unknown type flag " + tool_io::quoted(flag) + " (discs, never_first or -)");
            }
            type.description = f[5].text;
            world.rules.types.push_back(type);
        } else if (f[0].text == "value" && f.size() == 4) {
            // Stays null when the name is not in the table, which is how an unknown value is
            // noticed.
            const ValueRange* range = nullptr;
            for (const ValueRange& r : RULE_VALUES)
                if (f[1].text == r.key) range = &r;
            if (!range) {
                check.bad(n, f[1].column,
                          "unknown value " + tool_io::quoted(f[1].text) +
                              " (disc_bonus, proper_bonus, internal_divisor, "
                              "nuke_penalty)");
                continue;
            }
            if (world.rules.values.count(range->key)) {
                check.bad(n, f[1].column, std::string("value '") + range->key + "' given twice");
                continue;
            }
            int v = 0;
            if (!check.number(n, f[2], range->lo, range->hi, v)) continue;
            world.rules.values[range->key] = v;
            world.rules.value_notes[range->key] = f[3].text;
        } else {
            check.bad(n, 1, "expected a 'type | ...' or 'value | ...' line");
        }
    }
    const int last = lines.empty() ? 1 : lines.back().line;
    for (const ValueRange& r : RULE_VALUES)
        if (!world.rules.values.count(r.key)) check.bad(last, 1, std::string("needs 'value | ") + r.key + " | ...'");
    if (world.rules.types.empty()) check.bad(last, 1, "needs at least one 'type | ...' line");
    return check.ok;
}

// Needs the year period, the groups and the release types, so it runs after the other three
// loaders. Apart from a wrong number of fields, mistakes do not end a line: its other fields are
// checked too and the release is still added, and the false result keeps it from being scored.
bool load_releases(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/releases.txt";
    std::vector<DataLine> lines;
    if (!read_data_file(path, lines, errors)) return false;
    FileCheck check{path, errors};
    for (const auto& [n, t] : lines) {
        const auto f = split(t, '|');
        if (f.size() != 5) {
            check.bad(n, 1, "expected 'dd-mm-yyyy | GROUP | TYPE | Title | flags'");
            continue;
        }
        Release r;
        r.source_line = n;
        // The period is tested only for a date that could be read, so a line gets one message
        // about its date.
        if (!parse_date(f[0].text, r.date))
            check.bad(n, f[0].column, "bad date " + tool_io::quoted(f[0].text) + " (dd-mm-yyyy)");
        else if (!world.year.contains(r.date))
            check.bad(n, f[0].column, "date " + f[0].text + " lies outside the year's chart period");
        r.group = f[1].text;
        if (!world.find_group(r.group)) check.bad(n, f[1].column, "unknown group " + tool_io::quoted(r.group));
        r.type = f[2].text;
        // May be null for an unknown type, so the disc test further down asks for it again.
        const ReleaseType* type = world.rules.find_type(r.type);
        if (!type) check.bad(n, f[2].column, "unknown release type " + tool_io::quoted(r.type));
        r.title = f[3].text;
        if (r.title.empty() || r.title.size() > 38) check.bad(n, f[3].column, "title empty or wider than 38");
        for (char c : r.title)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                check.bad(n, f[3].column, "titles are plain ASCII");
                break;
            }
        std::istringstream flags(f[4].text);
        std::string flag;
        std::set<std::string> flags_given;
        while (flags >> flag) {
            // The part before the =, or the whole flag without one, so "discs=2 discs=3" counts as
            // the same flag given twice.
            const std::string name = flag.substr(0, flag.find('='));
            if (flag != "-" && !flags_given.insert(name).second) {
                check.bad(n, f[4].column, "flag " + tool_io::quoted(name) + " given twice");
            } else if (flag == "nuked") {
                r.nuked = true;
            } else if (flag == "proper") {
                r.proper = true;
            } else if (flag == "internal") {
                r.internal = true;
            } else if (flag.rfind("discs=", 0) == 0) {
                std::string why;
                if (!parse_number(flag.substr(6), 1, 9, r.discs, why)) check.bad(n, f[4].column, "discs: " + why);
                else if (type && !type->has_discs) check.bad(n, f[4].column, "discs= only for types with discs");
            } else if (flag != "-") {
                check.bad(n, f[4].column,
                          "unknown flag " + tool_io::quoted(flag) + " (nuked, proper, internal, discs=N)");
            }
        }
        world.releases.push_back(r);
    }
    return check.ok;
}

// The rules' dupe: a group putting out a title in a type it already has a good
// (not nuked) release of. A dupe stays in the log, flagged nuked; a proper counts
// as a dupe too when the group's own earlier release of it was good, since it
// replaces nothing of theirs. Read in date order, file order on a day.
bool check_dupes(const std::string& dir, const World& world, std::vector<Diagnostic>& errors) {
    // The path is a temporary, which lives as long as check because this brace initialization
    // binds it straight to the reference member. Giving FileCheck a constructor would end that and
    // leave path dangling.
    FileCheck check{dir + "/releases.txt", errors};
    // Pointers are sorted instead of the releases, so world stays as it is and source_line still
    // leads back to the file.
    std::vector<const Release*> order;
    for (const Release& r : world.releases) order.push_back(&r);
    std::stable_sort(order.begin(), order.end(), [](const Release* a, const Release* b) { return a->date < b->date; });
    std::map<std::tuple<std::string, std::string, std::string>, const Release*> good;
    for (const Release* r : order) {
        // A nuked release neither is a dupe nor makes one of a later release.
        if (r->nuked) continue;
        // insert keeps the entry already there, so a third release of the same title is reported
        // against the first, not the second.
        const auto [it, fresh] = good.insert({{r->group, r->type, r->title}, r});
        if (fresh) continue;
        check.bad(r->source_line, 1,
                  r->group + " " + r->type + " " + tool_io::quoted(r->title) + " is a dupe of line " +
                      std::to_string(it->second->source_line) + ": a dupe is nuked (flag it 'nuked')");
    }
    return check.ok;
}

}  // namespace

// Returns true with a complete, scored world. After false, world may be partly filled and errors
// says why.
bool load_world(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    bool ok = load_issue(dir, world, errors);
    // The loader stands before && ok so that it runs even after a failure, and one run reports the
    // mistakes of the first three files together.
    ok = load_groups(dir, world, errors) && ok;
    ok = load_rules(dir, world, errors) && ok;
    // Without sound periods, groups and types, the releases would bring up errors that are not
    // their own.
    if (!ok) return false;
    // The dupe check runs only on releases that loaded without error, as it compares their dates,
    // groups, types and titles.
    if (!load_releases(dir, world, errors) || !check_dupes(dir, world, errors)) return false;
    score_releases(world);
    return true;
}

}  // namespace pages
