#include "world.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(trim(cur));
    return parts;
}

bool parse_int(const std::string& s, int& out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return false;
    long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
        if (value > 100000000) return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

// Data lines of a file: (line number, text) without blank and '#' comment lines.
bool data_lines(const std::string& path, std::vector<std::pair<int, std::string>>& out) {
    std::string text;
    if (!read_text_file(path, text)) return false;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        out.emplace_back(n, t);
    }
    return true;
}

int days_in_month(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

}  // namespace

bool read_text_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool parse_date(const std::string& text, Date& out) {
    if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
    int d = 0, m = 0, y = 0;
    if (!parse_int(text.substr(0, 2), d) || !parse_int(text.substr(3, 2), m) ||
        !parse_int(text.substr(6, 4), y))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > days_in_month(y, m) || y < 1980) return false;
    out = y * 10000 + m * 100 + d;
    return true;
}

std::string format_date(Date d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d % 100, (d / 100) % 100, d / 10000);
    return buf;
}

const ReleaseType* Rules::find_type(const std::string& key) const {
    for (const ReleaseType& t : types)
        if (t.key == key) return &t;
    return nullptr;
}

int Rules::value(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second;
}

const Group* World::find_group(const std::string& name) const {
    for (const Group& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

// The file's data lines, or an error naming the file when it cannot be read.
bool read_data_file(const std::string& path, std::vector<std::pair<int, std::string>>& lines,
                    std::vector<Diagnostic>& errors) {
    if (data_lines(path, lines)) return true;
    errors.push_back({path, 0, 0, "cannot read the file"});
    return false;
}

bool read_key_values(const std::string& path, std::map<std::string, std::string>& out,
                     std::vector<Diagnostic>& errors) {
    std::vector<std::pair<int, std::string>> lines;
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
        if (out.count(key)) {
            errors.push_back({path, n, 1, "key '" + key + "' given twice"});
            ok = false;
        }
        out[key] = trim(t.substr(eq + 1));
    }
    return ok;
}

int release_points(const Rules& rules, const Release& r) {
    if (r.nuked) return rules.value("nuke_penalty");
    const ReleaseType* type = rules.find_type(r.type);
    if (!type) return 0;
    int points = type->base;
    if (r.internal) {
        points = points / std::max(1, rules.value("internal_divisor"));
    } else if (r.first) {
        points += type->first_bonus;
    }
    if (type->has_discs) points += rules.value("disc_bonus") * (r.discs - 1);
    if (r.proper) points += rules.value("proper_bonus");
    return points;
}

void score_releases(World& world) {
    // The first good (not nuked, not internal) release of each title in each type,
    // by date and, on the same day, by order in releases.txt.
    std::vector<std::size_t> order(world.releases.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return world.releases[a].date < world.releases[b].date;
    });
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t i : order) {
        Release& r = world.releases[i];
        r.first = false;
        if (r.nuked || r.internal) continue;
        if (seen.insert({r.title, r.type}).second) r.first = true;
    }
    for (Release& r : world.releases) r.points = release_points(world.rules, r);
}

namespace {

bool load_issue(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/issue.txt";
    if (!read_key_values(path, world.issue, errors)) return false;
    bool ok = true;
    auto date = [&](const char* key, Date& out) {
        auto it = world.issue.find(key);
        if (it == world.issue.end() || !parse_date(it->second, out)) {
            errors.push_back({path, 0, 0, std::string("needs '") + key + " = dd-mm-yyyy'"});
            ok = false;
        }
    };
    date("month_start", world.month.first);
    date("month_end", world.month.last);
    date("previous_month_start", world.previous_month.first);
    date("previous_month_end", world.previous_month.last);
    date("year_start", world.year.first);
    world.year.last = world.month.last;
    world.previous_year = {world.year.first, world.previous_month.last};
    return ok;
}

bool load_groups(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/groups.txt";
    std::vector<std::pair<int, std::string>> lines;
    if (!read_data_file(path, lines, errors)) return false;
    bool ok = true;
    for (const auto& [n, t] : lines) {
        const auto f = split(t, '|');
        Group g;
        if (f.size() != 4 || f[0].empty() || !parse_int(f[1], g.founded) ||
            !parse_int(f[2], g.history_points) || !parse_int(f[3], g.history_releases)) {
            errors.push_back({path, n, 1,
                              "expected 'NAME | founded | points before | releases before'"});
            ok = false;
            continue;
        }
        g.name = f[0];
        if (g.name.size() > 20) {
            errors.push_back({path, n, 1, "group name longer than 20 characters"});
            ok = false;
        }
        for (char c : g.name) {
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                errors.push_back({path, n, 1, "group names are plain ASCII"});
                ok = false;
                break;
            }
        }
        if (world.find_group(g.name)) {
            errors.push_back({path, n, 1, "group '" + g.name + "' listed twice"});
            ok = false;
        }
        world.groups.push_back(g);
    }
    return ok;
}

bool load_rules(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/rules.txt";
    std::vector<std::pair<int, std::string>> lines;
    if (!read_data_file(path, lines, errors)) return false;
    bool ok = true;
    for (const auto& [n, t] : lines) {
        const auto f = split(t, '|');
        if (f[0] == "type" && f.size() == 6) {
            ReleaseType type;
            type.key = f[1];
            if (!parse_int(f[2], type.base) || !parse_int(f[3], type.first_bonus) ||
                (f[4] != "discs" && f[4] != "-")) {
                errors.push_back({path, n, 1,
                                  "expected 'type | KEY | base | first bonus | discs or - | "
                                  "description'"});
                ok = false;
                continue;
            }
            type.has_discs = f[4] == "discs";
            type.description = f[5];
            world.rules.types.push_back(type);
        } else if (f[0] == "value" && f.size() == 4) {
            int v = 0;
            if (!parse_int(f[2], v)) {
                errors.push_back({path, n, 1, "the value must be a whole number"});
                ok = false;
                continue;
            }
            world.rules.values[f[1]] = v;
            world.rules.value_notes[f[1]] = f[3];
        } else {
            errors.push_back({path, n, 1, "expected a 'type | ...' or 'value | ...' line"});
            ok = false;
        }
    }
    for (const char* key : {"disc_bonus", "nuke_penalty", "proper_bonus", "internal_divisor"}) {
        if (!world.rules.values.count(key)) {
            errors.push_back({path, 0, 0, std::string("needs 'value | ") + key + " | ...'"});
            ok = false;
        }
    }
    return ok;
}

bool load_releases(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    const std::string path = dir + "/releases.txt";
    std::vector<std::pair<int, std::string>> lines;
    if (!read_data_file(path, lines, errors)) return false;
    bool ok = true;
    auto bad = [&](int n, const std::string& m) {
        errors.push_back({path, n, 1, m});
        ok = false;
    };
    for (const auto& [n, t] : lines) {
        const auto f = split(t, '|');
        if (f.size() != 5) {
            bad(n, "expected 'dd-mm-yyyy | GROUP | TYPE | Title | flags'");
            continue;
        }
        Release r;
        r.source_line = n;
        if (!parse_date(f[0], r.date)) bad(n, "bad date '" + f[0] + "' (dd-mm-yyyy)");
        else if (!world.year.contains(r.date))
            bad(n, "date " + f[0] + " lies outside the year's chart period");
        r.group = f[1];
        if (!world.find_group(r.group)) bad(n, "unknown group '" + r.group + "'");
        r.type = f[2];
        const ReleaseType* type = world.rules.find_type(r.type);
        if (!type) bad(n, "unknown release type '" + r.type + "'");
        r.title = f[3];
        if (r.title.empty() || r.title.size() > 38) bad(n, "title empty or wider than 38");
        for (char c : r.title)
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                bad(n, "titles are plain ASCII");
                break;
            }
        std::istringstream flags(f[4]);
        std::string flag;
        while (flags >> flag) {
            if (flag == "nuked") r.nuked = true;
            else if (flag == "proper") r.proper = true;
            else if (flag == "internal") r.internal = true;
            else if (flag.rfind("discs=", 0) == 0 && parse_int(flag.substr(6), r.discs) &&
                     r.discs >= 1 && r.discs <= 9) {
                if (type && !type->has_discs) bad(n, "discs= only for types with discs");
            } else if (flag != "-") {
                bad(n, "unknown flag '" + flag + "' (nuked, proper, internal, discs=N)");
            }
        }
        world.releases.push_back(r);
    }
    return ok;
}

}  // namespace

bool load_world(const std::string& dir, World& world, std::vector<Diagnostic>& errors) {
    bool ok = load_issue(dir, world, errors);
    ok = load_groups(dir, world, errors) && ok;
    ok = load_rules(dir, world, errors) && ok;
    if (!ok) return false;
    if (!load_releases(dir, world, errors)) return false;
    score_releases(world);
    return true;
}
