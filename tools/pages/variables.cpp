/*
 * Turns the dotted name of a page variable into the text shown for it. issue_variable strips the
 * first part, such as month. or music., and hands the rest to the helper for that family, which
 * returns false for a name it does not know. compute_issue_figures has to run before that, because
 * the chart, lead and catch-up variables read the charts and daily leaders it stores in IssueData;
 * it sums release points itself, so the world must be scored by then. load_music_facts fills and
 * checks the measured values that the music variables look up.
 */
#include "generate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "tool_io.h"

namespace pages {

// The page variables {$...} and the figures behind them: charts, the yearly
// lead day by day, superlatives, catch-up dates, the music's measured facts.

namespace {

// The number of places a row moved, without its sign; "-" for a new entry.
std::string places_moved(const ChartRow& row) {
    // A previous rank of 0 marks a row that was not ranked before, so there is no distance to
    // give.
    if (row.previous_rank == 0) return "-";
    // From 5 to 2 is 3 and from 2 to 5 is -3; both print as 3.
    const int d = row.previous_rank - row.rank;
    return std::to_string(d < 0 ? -d : d);
}

// "1st", "2nd", "3rd", "4th", "11th", "21st".
std::string ordinal(int n) {
    // The last two digits are tested before the last one: 112 has tens 12 and takes "th", while
    // 122 has tens 22 and ones 2 and takes "nd".
    const int tens = n % 100, ones = n % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : ones == 1              ? "st"
                         : ones == 2              ? "nd"
                         : ones == 3              ? "rd"
                                                  : "th";
    return std::to_string(n) + suffix;
}

// A chart row's field as the page variables name it; false for an unknown field.
bool chart_row_field(const ChartRow& row, const std::string& field, std::string& value) {
    // A new entry reads as 0 in previous but as "-" in places. An unknown field leaves value
    // untouched.
    if (field == "points") value = std::to_string(row.points);
    else if (field == "releases") value = std::to_string(row.releases);
    else if (field == "rank") value = std::to_string(row.rank);
    else if (field == "ordinal") value = ordinal(row.rank);
    else if (field == "move") value = movement_text(row);
    else if (field == "nukes") value = std::to_string(row.nukes);
    else if (field == "firsts") value = std::to_string(row.firsts);
    else if (field == "previous") value = std::to_string(row.previous_rank);
    else if (field == "places") value = places_moved(row);
    else return false;
    return true;
}

// The yearly chart's lead: who led at the close of a day, since when the leader
// leads, how often the lead changed hands.
bool lead_variable(const IssueData& d, const std::string& rest, std::string& value) {
    // One name per day from year.first on, "-" for a day before the first release; empty until
    // compute_issue_figures has run.
    const std::vector<std::string>& leaders = d.year_leaders;
    if (leaders.empty()) return false;
    if (rest.rfind("leader.", 0) == 0) {
        Date day = 0;
        // The period test keeps the index below inside leaders, which has an entry for each day
        // from year.first to year.last.
        if (!parse_date(rest.substr(7), day) || !d.world.year.contains(day)) return false;
        value = leaders[static_cast<std::size_t>(days_from(d.world.year.first, day))];
        return true;
    }
    if (rest == "lead_changes" || rest == "leaders" || rest == "leader_since") {
        // For the days -, A, A, B the loop ends with since at 3, changes at 1 and two names.
        std::size_t since = 0;
        int changes = 0;
        std::set<std::string> names;
        for (std::size_t i = 0; i < leaders.size(); ++i) {
            if (leaders[i] != "-") names.insert(leaders[i]);
            if (i > 0 && leaders[i] != leaders[i - 1]) {
                since = i;
                // Taking the lead from "-" moves since, but it is no change of hands, as nobody
                // held the lead before.
                if (leaders[i - 1] != "-") ++changes;
            }
        }
        // since counts days from year.first, so 3 in a year starting on 01-01 gives 04-01. With no
        // leader at all it stays 0 and gives the year's first day.
        Date day = d.world.year.first;
        for (std::size_t i = 0; i < since; ++i) day = next_day(day);
        value = rest == "lead_changes" ? std::to_string(changes)
                : rest == "leaders"    ? std::to_string(names.size())
                                       : format_date(day);
        return true;
    }
    return false;
}

// "early July", "mid March", "late April": the third of the month a day falls in.
std::string part_of_month(Date day) {
    static const char* const MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    // A Date is the number yyyymmdd: 20100410 has day 10, so "early", and month 4, which is index
    // 3 in MONTHS.
    const int dd = day % 100;
    const char* part = dd <= 10 ? "early" : dd <= 20 ? "mid" : "late";
    return std::string(part) + " " + MONTHS[(day / 100) % 100 - 1];
}

// catchup.alltime.A.B[.when]: the day A passes B in the all-time chart if both
// keep scoring at their rate of this year; "never" when A scores no faster.
bool catchup_variable(const IssueData& d, const std::string& rest, std::string& value) {
    if (rest.rfind("alltime.", 0) != 0) return false;
    std::string pair = rest.substr(8);
    // The ending is cut off before the pair is split, or it would be taken for a part of B's name.
    const bool when = pair.size() > 5 && pair.compare(pair.size() - 5, 5, ".when") == 0;
    if (when) pair.resize(pair.size() - 5);
    // A's name ends at the first dot; whatever follows, further dots included, is B's name.
    const std::size_t dot = pair.find('.');
    if (dot == std::string::npos) return false;
    const ChartRow *a = nullptr, *b = nullptr;
    for (const ChartRow& row : chart_of(d, Scope::alltime)) {
        if (row.group == pair.substr(0, dot)) a = &row;
        if (row.group == pair.substr(dot + 1)) b = &row;
    }
    if (!a || !b) return false;
    // A group without a row in the yearly chart counts as 0 points this year, so its rate is 0 as
    // well.
    auto year_points = [&](const std::string& group) {
        for (const ChartRow& row : chart_of(d, Scope::year))
            if (row.group == group) return row.points;
        return 0;
    };
    // Both ends of the period count, hence the + 1. As a double it also keeps the fractions of the
    // daily rate below.
    const double days = days_from(d.world.year.first, d.world.year.last) + 1;
    const double gain = (year_points(a->group) - year_points(b->group)) / days;  // per day
    // With A at 400 and B at 450 the gap is 50. If A made 300 points and B 100 in 100 days, A
    // gains 2 a day and needs 25 days.
    const int gap = b->points - a->points;
    // A group that is level or ahead reads "passed" even if it now scores more slowly. Past this
    // test gap and gain are both above 0, so the division below has a proper divisor.
    if (gap <= 0 || gain <= 0) {
        value = gap <= 0 ? "passed" : "never";
        return true;
    }
    const double ahead = std::ceil(gap / gain);
    // Tested before the cast to int and the loop by days, so that a tiny gain can neither overflow
    // the int nor keep the loop running through centuries.
    if (ahead > 36500) {
        value = "never";
        return true;
    }
    // The projection starts from the last day the charts cover, not from the issue's release date.
    Date day = d.world.year.last;
    for (int i = 0; i < static_cast<int>(ahead); ++i) day = next_day(day);
    value = when ? part_of_month(day) : format_date(day);
    return true;
}

// [top.N.]most.FIELD and [top.N.]least.FIELD: the group with the most or the
// least of a field (move counts the places gained; new entries have none),
// among the first N rows when given; all of them, comma-separated, on a tie.
bool superlative_variable(const std::vector<ChartRow>& chart, const std::string& rest, std::string& value) {
    std::string what = rest;
    int limit = static_cast<int>(chart.size());
    if (what.rfind("top.", 0) == 0) {
        const std::size_t dot = what.find('.', 4);
        // parse_number needs a place for its reason, which is dropped here: an N that is no number
        // or exceeds the chart's size just makes the variable unknown.
        std::string why;
        if (dot == std::string::npos ||
            !parse_number(what.substr(4, dot - 4), 1, static_cast<long>(chart.size()), limit, why))
            return false;
        what = what.substr(dot + 1);
    }
    const bool most = what.rfind("most.", 0) == 0;
    if (!most && what.rfind("least.", 0) != 0) return false;
    const std::string field = what.substr(most ? 5 : 6);
    int best = 0;
    // An empty value stands for "no candidate yet", so the first row that counts is taken whatever
    // its number, negative ones included.
    value.clear();
    for (const ChartRow& r : chart) {
        // Stopping here relies on the rows standing in order of rank.
        if (r.rank > limit) break;
        int n = 0;
        std::string v;
        if (field == "move") {
            if (r.previous_rank == 0) continue;
            // Positive for a climb: 5 to 2 gives 3, 2 to 5 gives -3. So least.move finds the
            // deepest fall.
            n = r.previous_rank - r.rank;
        } else if (field == "rank" || field == "ordinal" || !chart_row_field(r, field, v)) {
            return false;
        } else {
            // v was filled by chart_row_field as part of the condition above.
            n = std::atoi(v.c_str());
        }
        if (value.empty() || (most ? n > best : n < best)) {
            best = n;
            value = r.group;
        } else if (n == best) {
            value += "," + r.group;
        }
    }
    // If no row counted, as when move is asked of a chart of new entries, the variable is unknown.
    return !value.empty();
}

// Answers a name within one chart. Fixed words are tried first, then superlatives, top.N figures,
// the yearly lead and the period, and last the form N.FIELD. The order matters where two forms
// begin alike. When false comes back, value may already have been cleared.
bool chart_variable(const IssueData& d, Scope scope, const std::string& rest, std::string& value) {
    const std::vector<ChartRow>& chart = chart_of(d, scope);
    if (rest == "groups") {
        value = std::to_string(chart.size());
        return true;
    }
    if (rest == "points" || rest == "releases" || rest == "nukes" || rest == "firsts") {
        long sum = 0;
        for (const ChartRow& r : chart)
            sum += rest == "points" ? r.points : rest == "releases" ? r.releases : rest == "nukes" ? r.nukes : r.firsts;
        value = std::to_string(sum);
        return true;
    }
    // Has to come before the top.N branch: top.5.most.points begins the same way, and that branch
    // would refuse it for its last word.
    if (superlative_variable(chart, rest, value)) return true;
    // In top.5.share the last dot is at 5 and the number lies between 4 and it; a position above 4
    // means there is something to read there.
    const std::size_t last_dot = rest.rfind('.');
    if (rest.rfind("top.", 0) == 0 && last_dot > 4) {
        // top.N.share: the per cent of all points the first N groups hold;
        // top.N.idle: how many of them have no release this year.
        const std::string what = rest.substr(last_dot + 1);
        int n = 0;
        std::string why;
        if ((what != "share" && what != "idle") ||
            !parse_number(rest.substr(4, last_dot - 4), 1, static_cast<long>(chart.size()), n, why))
            return false;
        long top = 0, all = 0;
        int idle = 0;
        // The loop goes on past rank N, because the share is taken of the points of the whole
        // chart.
        for (const ChartRow& r : chart) {
            all += r.points;
            if (r.rank > n) continue;
            top += r.points;
            const auto& year = chart_of(d, Scope::year);
            // Adds 1 for a group that has no row in the yearly chart.
            idle += std::none_of(year.begin(), year.end(), [&](const ChartRow& y) { return y.group == r.group; });
        }
        // 300 of 800 points are 37.5 per cent and print as 38. With no points above 0 in total
        // there is no share to give, hence the "-".
        if (what == "idle") value = std::to_string(idle);
        else if (all > 0)
            value = std::to_string(std::lround(100.0 * static_cast<double>(top) / static_cast<double>(all)));
        else value = "-";
        return true;
    }
    if (scope == Scope::year && lead_variable(d, rest, value)) return true;
    // start, end, days and titles need a period, and the all-time scope is not asked for one.
    if (scope != Scope::alltime) {
        const Period& p = scope_period(d.world, scope);
        if (rest == "start" || rest == "end") {
            value = format_date(rest == "start" ? p.first : p.last);
            return true;
        }
        if (rest == "days") {
            // 01-04 and 30-04 lie 29 days apart, but the period is 30 days long.
            value = std::to_string(days_from(p.first, p.last) + 1);
            return true;
        }
        if (rest == "titles") {
            // Being a set, it counts a title once even if two groups put it out or it came in two
            // types.
            std::set<std::string> titles;
            for (const Release& r : d.world.releases)
                if (p.contains(r.date)) titles.insert(r.title);
            value = std::to_string(titles.size());
            return true;
        }
    }
    // N.field
    const std::size_t dot = rest.find('.');
    int rank = 0;
    std::string why;
    if (dot == std::string::npos || !parse_number(rest.substr(0, dot), 1, static_cast<long>(chart.size()), rank, why))
        return false;
    // Row N stands at index N - 1. The range given to parse_number keeps that inside the chart,
    // and an empty chart accepts no N.
    const ChartRow& row = chart[static_cast<std::size_t>(rank - 1)];
    const std::string field = rest.substr(dot + 1);
    if (field == "name") {
        value = row.group;
        return true;
    }
    return chart_row_field(row, field, value);
}

// Finds the group whose name begins the text and reads the rest as one of its own facts or as a
// field of its chart row. The first group that fits decides: a rest it cannot answer returns false
// without trying the others.
bool group_variable(const IssueData& d, const std::string& rest, std::string& value) {
    // NAME.founded, NAME.history.*, NAME.year.days_led or NAME.scope.field
    for (const Group& g : d.world.groups) {
        // The dot is part of the test, so group AB does not catch a name that begins with ABC.
        if (rest.rfind(g.name + ".", 0) != 0) continue;
        const std::string tail = rest.substr(g.name.size() + 1);
        if (tail == "founded") {
            value = std::to_string(g.founded);
            return true;
        }
        if (tail == "history.points" || tail == "history.releases") {
            value = std::to_string(tail == "history.points" ? g.history_points : g.history_releases);
            return true;
        }
        if (tail == "year.days_led") {
            // year_leaders has one entry per day, so the number of times the name occurs is a
            // number of days.
            value = std::to_string(std::count(d.year_leaders.begin(), d.year_leaders.end(), g.name));
            return true;
        }
        const std::size_t dot = tail.find('.');
        Scope scope{};
        if (dot == std::string::npos || !parse_scope(tail.substr(0, dot), scope)) return false;
        const std::string field = tail.substr(dot + 1);
        if ((field == "first" || field == "last") && scope != Scope::alltime) {
            // The day of the group's first or last release in the period.
            const auto list = group_releases(d.world, g.name, scope_period(d.world, scope));
            // Front and back are the first and last release only as long as group_releases gives
            // them in date order.
            value = list.empty() ? "-" : format_date((field == "first" ? list.front() : list.back())->date);
            return true;
        }
        for (const ChartRow& row : chart_of(d, scope))
            if (row.group == g.name) return chart_row_field(row, field, value);
        // Not in that chart: no releases in the period.
        if (field == "points" || field == "releases" || field == "nukes" || field == "firsts") {
            // Counts become 0 and the two rank fields below become "-", so a page can still name a
            // group that was quiet in the period. Other fields remain unknown.
            value = "0";
            return true;
        }
        if (field == "rank" || field == "previous") {
            value = "-";
            return true;
        }
        return false;
    }
    return false;
}

// The music facts: music.xm.N.FIELD and music.sid.N.FIELD as measured,
// music.xm.N.length as m:ss, and music.xm|sid.max|min.FIELD, the numbers of
// the songs or tunes with the largest or smallest value (comma-separated on a tie).
bool facts_variable(const IssueData& d, const std::string& rest, std::string& value) {
    const std::map<std::string, std::string>& facts = d.facts.values;
    // A key that was measured is answered as it stands; the derived forms below get their turn
    // only when there is no such key.
    auto it = facts.find(rest);
    if (it != facts.end()) {
        value = it->second;
        return true;
    }
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) return false;
    const std::string kind = rest.substr(0, dot), tail = rest.substr(dot + 1);
    // The same limits as in load_music_facts, which accepts numbers 1..4 for xm and 1..12 for sid.
    // A change has to be made in both places.
    const int count = kind == "xm" ? 4 : kind == "sid" ? 12 : 0;
    if (count == 0) return false;
    const std::size_t dot2 = tail.find('.');
    if (tail.size() > 6 && tail.compare(tail.size() - 6, 6, ".whole") == 0) {
        // FIELD.whole: a measured number rounded to a whole one.
        auto f = facts.find(rest.substr(0, rest.size() - 6));
        if (f == facts.end()) return false;
        char* end = nullptr;
        const double v = std::strtod(f->second.c_str(), &end);
        // An empty text leaves end on the closing zero and would pass as 0, so it has its own
        // test. Text left over, as in "3 6", fails on *end.
        if (f->second.empty() || *end != 0) return false;
        value = std::to_string(std::lround(v));
        return true;
    }
    if (dot2 != std::string::npos && tail.substr(dot2) == ".length") {
        // xm.1.length reads xm.1.length_seconds, so 225.4 seconds print as 3:45.
        auto seconds = facts.find(kind + "." + tail.substr(0, dot2) + ".length_seconds");
        if (seconds == facts.end()) return false;
        // Rounded before it is split into minutes and seconds, so 59.6 gives 1:00 and not 0:60.
        const long s = std::lround(std::strtod(seconds->second.c_str(), nullptr));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
        value = buf;
        return true;
    }
    const std::string which = dot2 == std::string::npos ? "" : tail.substr(0, dot2);
    if (which != "max" && which != "min") return false;
    const std::string field = tail.substr(dot2 + 1);
    double best = 0;
    std::string numbers;
    for (int n = 1; n <= count; ++n) {
        auto f = facts.find(kind + "." + std::to_string(n) + "." + field);
        // If one number lacks the field the whole comparison is refused, rather than naming a
        // winner among the rest.
        if (f == facts.end()) return false;
        char* end = nullptr;
        const double v = std::strtod(f->second.c_str(), &end);
        if (*end != 0) return false;
        const bool better = which == "max" ? v > best : v < best;
        // The first number seeds best. Its initial 0 would otherwise beat negative values, such as
        // decibels, when the largest is sought.
        if (n == 1 || better) {
            best = v;
            numbers = std::to_string(n);
        } else if (v == best) {
            numbers += "," + std::to_string(n);
        }
    }
    value = numbers;
    return true;
}

// Months from issue 1's month to this issue's: issue 1 of December 2006 and an
// April 2010 issue are 40 months apart.
std::string months_since_first(const World& w) {
    // load_issue does not insist on release_date, so a missing or unreadable one is met here with
    // "-".
    Date release = 0;
    auto it = w.issue.find("release_date");
    if (it == w.issue.end() || !parse_date(it->second, release)) return "-";
    // The day of the month plays no part: from 200612 to 201004 is 4 * 12 + 4 - 12 = 40.
    const int months =
        (release / 10000 - w.first_issue / 10000) * 12 + (release / 100) % 100 - (w.first_issue / 100) % 100;
    return std::to_string(months);
}

}  // namespace

// Returns true with the text in value. After false, value is not to be used, since a helper may
// have changed it on the way.
bool issue_variable(const IssueData& d, std::string_view name_view, std::string& value) {
    const std::string name(name_view);
    // Leaves rest alone when the prefix does not fit, so the tests below can share one string.
    auto after = [&](const char* prefix, std::string& rest) {
        const std::string p(prefix);
        if (name.rfind(p, 0) != 0) return false;
        rest = name.substr(p.size());
        return true;
    };
    std::string rest;
    if (after("issue.", rest)) {
        if (rest == "months_since_first") {
            value = months_since_first(d.world);
            return true;
        }
        auto it = d.world.issue.find(rest);
        if (it == d.world.issue.end()) return false;
        value = it->second;
        return true;
    }
    if (after("music.", rest)) {
        // Credits are asked before the measured facts, so a key found in both gives the text of
        // the credits.
        auto it = d.credits.find(rest);
        if (it != d.credits.end()) {
            value = it->second;
            return true;
        }
        if (rest == "xm.count" || rest == "sid.count" || rest == "tunes") {
            // Tunes with a title in the credits: xm.N and sid.N.
            int count = 0;
            for (const auto& [key, title] : d.credits) {
                // "tunes" passes both tests below and so counts both kinds, while the other two
                // names each shut out one kind.
                const bool xm = key.rfind("xm.", 0) == 0, sid = key.rfind("sid.", 0) == 0;
                if ((xm && rest != "sid.count") || (sid && rest != "xm.count")) ++count;
            }
            value = std::to_string(count);
            return true;
        }
        return facts_variable(d, rest, value);
    }
    if (after("rule.", rest)) {
        // With a dot it is rule.TYPE.FIELD, a property of a release type; without one it is a
        // named value of the points system.
        const std::size_t dot = rest.find('.');
        if (dot != std::string::npos) {
            const ReleaseType* t = d.world.rules.find_type(rest.substr(0, dot));
            if (!t) return false;
            const std::string f = rest.substr(dot + 1);
            if (f == "base") value = std::to_string(t->base);
            else if (f == "first") value = std::to_string(t->first_bonus);
            else if (f == "never_first") value = t->never_first ? "yes" : "no";
            else return false;
            return true;
        }
        auto it = d.world.rules.values.find(rest);
        if (it == d.world.rules.values.end()) return false;
        value = std::to_string(it->second);
        return true;
    }
    if (after("month.", rest)) return chart_variable(d, Scope::month, rest, value);
    if (after("year.", rest)) return chart_variable(d, Scope::year, rest, value);
    if (after("alltime.", rest)) return chart_variable(d, Scope::alltime, rest, value);
    if (after("group.", rest)) return group_variable(d, rest, value);
    if (after("catchup.", rest)) return catchup_variable(d, rest, value);
    if (after("gap.", rest) || after("share.", rest)) {
        // gap.SCOPE.A.B: points of group A minus points of group B in that chart;
        // share.SCOPE.A.B: A's points in per cent of B's.
        const std::size_t d1 = rest.find('.');
        // Without a first dot d2 becomes npos too, so the one test below covers both cases.
        const std::size_t d2 = d1 == std::string::npos ? d1 : rest.find('.', d1 + 1);
        Scope scope{};
        if (d2 == std::string::npos || !parse_scope(rest.substr(0, d1), scope)) return false;
        const std::string a = rest.substr(d1 + 1, d2 - d1 - 1), b = rest.substr(d2 + 1);
        const ChartRow *ra = nullptr, *rb = nullptr;
        for (const ChartRow& row : chart_of(d, scope)) {
            if (row.group == a) ra = &row;
            if (row.group == b) rb = &row;
        }
        // Both groups need a row in that chart; a group without one is not taken as 0 here.
        if (!ra || !rb) return false;
        // rest no longer tells the two prefixes apart, so the full name is asked. With 80 points
        // against 120, gap gives -40 and share gives 67.
        if (name.rfind("gap.", 0) == 0) value = std::to_string(ra->points - rb->points);
        else if (rb->points > 0)
            value = std::to_string(std::lround(100.0 * ra->points / static_cast<double>(rb->points)));
        else return false;
        return true;
    }
    if (name == "world.groups") {
        value = std::to_string(d.world.groups.size());
        return true;
    }
    return false;
}

// Fills the three charts and the list of daily leaders, replacing what was there. The releases
// must have their points and the year its first and last day before this runs.
void compute_issue_figures(IssueData& d) {
    for (Scope scope : {Scope::month, Scope::year, Scope::alltime})
        d.charts[static_cast<std::size_t>(scope)] = compute_chart(d.world, scope);
    // The yearly chart's leader at the close of each day: most points, then
    // fewer releases, then the name, as the chart ranks.
    const World& w = d.world;
    // The walk below passes through this list once and so relies on date order.
    std::vector<const Release*> year = group_releases(w, "", w.year);
    std::map<std::string, std::pair<int, int>> tally;  // points, releases
    d.year_leaders.clear();
    // Moves forward only: a release enters the tally once, on its day, and later days build on the
    // sums so far.
    std::size_t next = 0;
    // The loop is left at its end, after the last day has been handled, which gives one entry per
    // day with both ends included.
    for (Date day = w.year.first;; day = next_day(day)) {
        for (; next < year.size() && year[next]->date <= day; ++next) {
            tally[year[next]->group].first += year[next]->points;
            tally[year[next]->group].second += 1;
        }
        // tally runs in order of name and a later entry must be strictly better, so on equal
        // points and releases the name that sorts first stays ahead. A group with a sum below 0
        // still leads while it is the only one with a release.
        const std::pair<const std::string, std::pair<int, int>>* best = nullptr;
        for (const auto& entry : tally) {
            if (!best || entry.second.first > best->second.first ||
                (entry.second.first == best->second.first && entry.second.second < best->second.second))
                best = &entry;
        }
        d.year_leaders.push_back(best ? best->first : "-");
        if (day >= w.year.last) break;
    }
}

// Reads the facts, then checks each key, its field, its number and its title. A file that cannot
// be read as key = value lines ends the call at once; later mistakes are collected, so one run
// reports them together.
bool load_music_facts(const std::string& path, const std::map<std::string, std::string>& credits, KeyValues& facts,
                      std::vector<Diagnostic>& errors) {
    if (!read_key_values(path, facts, errors)) return false;
    // The measured numbers and the range each may take.
    static const struct {
        const char* field;
        // Both ends are allowed values.
        double lo, hi;
    } NUMERIC[] = {
        {"length_seconds", 0, 3600}, {"patterns", 1, 256}, {"orders", 1, 256},  {"bpm", 1, 1000}, {"speed", 1, 31},
        {"channels", 1, 64},         {"rms_db", -200, 0},  {"peak_db", -200, 0}};
    // Every field music_facts writes.
    static const char* const FIELDS[] = {"title",
                                         "style",
                                         "length_seconds",
                                         "patterns",
                                         "orders",
                                         "bpm",
                                         "speed",
                                         "beats_per_minute",
                                         "channels",
                                         "songs",
                                         "instruments",
                                         "intro_instruments",
                                         "rms_db",
                                         "peak_db",
                                         "loudness_range_lu",
                                         "side_to_mid_db"};
    bool ok = true;
    for (const auto& [key, text] : facts.values) {
        // read_key_values records a line for each key it stores, so this finds the existing entry.
        const int line = facts.lines[key];
        auto bad = [&](const std::string& message) {
            errors.push_back({path, line, 1, message});
            ok = false;
        };
        // In xm.3.bpm the dots are at 2 and 4, which gives kind xm, number 3 and field bpm.
        const std::size_t d1 = key.find('.'), d2 = d1 == std::string::npos ? d1 : key.find('.', d1 + 1);
        const std::string kind = key.substr(0, d1);
        int n = 0;
        std::string why;
        if (d2 == std::string::npos || (kind != "xm" && kind != "sid") ||
            !parse_number(key.substr(d1 + 1, d2 - d1 - 1), 1, kind == "xm" ? 4 : 12, n, why)) {
            bad("unknown key " + tool_io::quoted(key) + " (xm.1..4.FIELD or sid.1..12.FIELD)");
            continue;
        }
        const std::string field = key.substr(d2 + 1);
        if (std::find(std::begin(FIELDS), std::end(FIELDS), field) == std::end(FIELDS)) {
            std::string known;
            for (const char* f : FIELDS) known += (known.empty() ? "" : ", ") + std::string(f);
            bad("unknown key " + tool_io::quoted(key) + " (FIELD is one of " + known + ")");
            continue;
        }
        // A field without a row in NUMERIC, such as songs, is not held to a range.
        for (const auto& range : NUMERIC) {
            if (field != range.field) continue;
            // One number, or several apart by spaces (a SID speed of two alternating rows).
            std::istringstream items(text);
            std::string item;
            // Once false it stays false: for speed "3 6" passes, while "3 40" fails because 31 is
            // the highest value.
            bool good = !text.empty();
            while (items >> item) {
                char* end = nullptr;
                const double v = std::strtod(item.c_str(), &end);
                good = good && *end == 0 && std::isfinite(v) && v >= range.lo && v <= range.hi;
            }
            if (!good)
                bad(key + ": " + tool_io::quoted(text) + " is not a number in " +
                    std::to_string(static_cast<int>(range.lo)) + ".." + std::to_string(static_cast<int>(range.hi)));
        }
        if (field == "title") {
            // The title has to equal the one in the credits exactly, and a title for a song or
            // tune the credits do not list is refused as well.
            auto c = credits.find(kind + "." + std::to_string(n));
            if (c == credits.end() || c->second != text)
                bad(key + " " + tool_io::quoted(text) + " is not the title in the credits");
        }
    }
    return ok;
}

}  // namespace pages
