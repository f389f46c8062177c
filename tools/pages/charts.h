#pragma once
// The monthly, yearly and all-time group charts, computed from the world's
// releases (world.h). Read by the page generator (generate.cpp) and the tests.
#include <string>
#include <vector>

#include "world.h"

namespace pages {

enum class Scope { month, year, alltime };

struct ChartRow {
    std::string group;
    int rank = 0;  // 1..
    int points = 0;
    int releases = 0;
    int nukes = 0;
    int firsts = 0;
    int previous_rank = 0;  // rank in the same chart of the previous issue; 0 = not in it
};

// All groups with releases in the scope, ranked: more points first, then fewer
// releases, then by name. The all-time chart adds each group's history.
std::vector<ChartRow> compute_chart(const World& world, Scope scope);

// "+3", "-2", "=" or "NEW" for a row's move since the previous issue.
std::string movement_text(const ChartRow& row);

// The releases of a group (of every group for "") within a period, in date order
// (file order on a day).
std::vector<const Release*> group_releases(const World& world, const std::string& group, const Period& period);

const char* scope_name(Scope scope);                          // "month", "year", "alltime"
bool parse_scope(const std::string& name, Scope& scope);      // the inverse of scope_name
const Period& scope_period(const World& world, Scope scope);  // the year's for alltime

}  // namespace pages
