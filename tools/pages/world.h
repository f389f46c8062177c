#pragma once
// The data model of an issue's world (its folder's world/): the groups, every release of
// the year with its date, type and flags, the points system, and the issue's chart
// periods. Every figure of the pages is computed from it (charts.h, generate.h).
#include <map>
#include <string>
#include <vector>

#include "page_markup.h"

namespace pages {

// A date as yyyymmdd, so that dates compare as integers. Written dd-mm-yyyy in files.
using Date = int;
bool parse_date(const std::string& text, Date& out);  // "dd-mm-yyyy"
std::string format_date(Date d);                      // "dd-mm-yyyy"
Date next_day(Date d);
int days_from(Date a, Date b);  // b - a in days

struct Group {
    std::string name;
    int founded = 0;           // year
    int history_points = 0;    // all-time points before the year of this issue
    int history_releases = 0;  // all-time releases before the year of this issue
};

struct Release {
    Date date = 0;
    std::string group;
    std::string type;  // a key of Rules::types
    std::string title;
    int discs = 1;  // images of an ISO; 1 for every other type
    bool nuked = false;
    bool proper = false;
    bool internal = false;
    int source_line = 0;  // line in releases.txt, for messages
    // Filled by score_releases():
    bool first = false;  // first good release of this title in this type
    int points = 0;
};

struct ReleaseType {
    std::string key;           // "ISO"
    int base = 0;              // points of a release of this type
    int first_bonus = 0;       // extra points for the first good release of a title
    bool has_discs = false;    // disc bonus applies
    bool never_first = false;  // a release of this type is never a title's first (FIX)
    std::string description;   // for the rules page
};

struct Rules {
    std::vector<ReleaseType> types;     // in the order of rules.txt
    std::map<std::string, int> values;  // disc_bonus, nuke_penalty, proper_bonus, internal_divisor
    std::map<std::string, std::string> value_notes;
    const ReleaseType* find_type(const std::string& key) const;
    int value(const std::string& key) const;  // 0 when absent (loader checks presence)
};

// A chart period, both ends included.
struct Period {
    Date first = 0;
    Date last = 0;
    bool contains(Date d) const { return d >= first && d <= last; }
};

struct World {
    std::map<std::string, std::string> issue;  // issue.txt: number, release_date, periods...
    Date first_issue = 0;                      // issue.txt first_issue: issue 1's release day
    std::vector<Group> groups;                 // in the order of groups.txt
    std::vector<Release> releases;             // in the order of releases.txt
    Rules rules;
    Period month, previous_month, year, previous_year;  // previous_year: year to last issue
    const Group* find_group(const std::string& name) const;
};

// Reads issue.txt, groups.txt, rules.txt and releases.txt from dir, checks them
// (unknown groups and types, bad dates, numbers out of range, titles too wide for
// the release lists, releases outside the year, dupes not flagged nuked) and
// scores the releases. Errors name file, line and column.
bool load_world(const std::string& dir, World& world, std::vector<Diagnostic>& errors);

// The points of one release under the rules, and the "first" flags of all releases:
// the first good (not nuked, not internal, not of a never-first type) release of
// each title in each type. Called by load_world; exposed for the tests.
void score_releases(World& world);
int release_points(const Rules& rules, const Release& r);

// The largest input file and the longest line of a data file the tool reads;
// anything bigger is refused before it is parsed.
constexpr std::size_t MAX_INPUT_BYTES = 4 << 20;
constexpr std::size_t MAX_DATA_LINE = 1000;

// One data line of a file without blank and '#' comment lines.
struct DataLine {
    int line = 0;  // 1-based
    std::string text;
};

// Reads path whole; false with an error (file:1:1) when it cannot be read or is
// larger than MAX_INPUT_BYTES.
bool read_input_file(const std::string& path, std::string& out, std::vector<Diagnostic>& errors);
// The data lines of a file, refusing lines longer than MAX_DATA_LINE.
bool read_data_file(const std::string& path, std::vector<DataLine>& lines, std::vector<Diagnostic>& errors);

// A "key = value" file ('#' comment lines); used for issue.txt, credits.txt and
// the music facts. `lines` gets the line of each key, for messages.
struct KeyValues {
    std::map<std::string, std::string> values;
    std::map<std::string, int> lines;
};
bool read_key_values(const std::string& path, KeyValues& out, std::vector<Diagnostic>& errors);

// Whole number in lo..hi; false with a message ("'x' is not a whole number",
// "12 outside 0..9") otherwise.
bool parse_number(const std::string& text, long lo, long hi, int& out, std::string& why);

}  // namespace pages
