/*
 * Turns the world's releases into ranked group charts. compute_chart tallies points and counts per
 * group for a period, ranks them, then does the same for the earlier period and copies each
 * group's old rank across, which movement_text later words. Nothing is cached, so each call reads
 * the world afresh.
 */
#include "charts.h"

#include <algorithm>
#include <map>

namespace pages {
namespace {

struct Tally {
    int points = 0;
    int releases = 0;
    int nukes = 0;
    int firsts = 0;
};

std::vector<ChartRow> rank(const std::map<std::string, Tally>& tallies) {
    std::vector<ChartRow> rows;
    for (const auto& [name, t] : tallies) {
        // A group can get here through its history entry alone; with no releases it takes no rank.
        if (t.releases == 0) continue;
        ChartRow row;
        row.group = name;
        row.points = t.points;
        row.releases = t.releases;
        row.nukes = t.nukes;
        row.firsts = t.firsts;
        rows.push_back(row);
    }
    // Names are unique map keys, so this order has no ties and each row gets its own rank, even on
    // equal points.
    std::sort(rows.begin(), rows.end(), [](const ChartRow& a, const ChartRow& b) {
        if (a.points != b.points) return a.points > b.points;
        if (a.releases != b.releases) return a.releases < b.releases;
        return a.group < b.group;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
    return rows;
}

// With history set, a group's past totals go in first and the period's releases add to them;
// operator[] starts an unseen group at zero.
std::map<std::string, Tally> tally(const World& world, const Period& period, bool history) {
    std::map<std::string, Tally> t;
    if (history) {
        for (const Group& g : world.groups) {
            t[g.name].points += g.history_points;
            t[g.name].releases += g.history_releases;
        }
    }
    for (const Release& r : world.releases) {
        if (!period.contains(r.date)) continue;
        Tally& x = t[r.group];
        x.points += r.points;
        x.releases += 1;
        x.nukes += r.nuked ? 1 : 0;
        x.firsts += r.first ? 1 : 0;
    }
    return t;
}

}  // namespace

const char* scope_name(Scope scope) {
    switch (scope) {
    case Scope::month: return "month";
    case Scope::year: return "year";
    case Scope::alltime: return "alltime";
    }
    return "";
}

bool parse_scope(const std::string& name, Scope& scope) {
    if (name == "month") scope = Scope::month;
    else if (name == "year") scope = Scope::year;
    else if (name == "alltime") scope = Scope::alltime;
    else return false;
    return true;
}

const Period& scope_period(const World& world, Scope scope) { return scope == Scope::month ? world.month : world.year; }

std::vector<ChartRow> compute_chart(const World& world, Scope scope) {
    // All-time takes the year's periods as well and differs from the year chart only by the
    // history added to both tallies.
    Period now = world.month, before = world.previous_month;
    if (scope != Scope::month) {
        now = world.year;
        before = world.previous_year;
    }
    const bool history = scope == Scope::alltime;
    std::vector<ChartRow> rows = rank(tally(world, now, history));
    const std::vector<ChartRow> previous = rank(tally(world, before, history));
    for (ChartRow& row : rows) {
        // A group missing from the earlier chart keeps previous_rank 0, which movement_text shows
        // as NEW.
        for (const ChartRow& p : previous)
            if (p.group == row.group) row.previous_rank = p.rank;
    }
    return rows;
}

std::string movement_text(const ChartRow& row) {
    if (row.previous_rank == 0) return "NEW";
    // Rank 1 is the top, so a climb is positive: from 5 to 2 gives +3. A fall carries its own
    // minus sign from to_string.
    const int d = row.previous_rank - row.rank;
    if (d == 0) return "=";
    return d > 0 ? "+" + std::to_string(d) : std::to_string(d);
}

// The pointers lead into world.releases, so they hold only while that world lives and its list is
// unchanged.
std::vector<const Release*> group_releases(const World& world, const std::string& group, const Period& period) {
    std::vector<const Release*> out;
    for (const Release& r : world.releases)
        if ((group.empty() || r.group == group) && period.contains(r.date)) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](const Release* a, const Release* b) { return a->date < b->date; });
    return out;
}

}  // namespace pages
