#pragma once
// What the page sources may ask of the world (FORMAT.md lists it): the variables
// {$...} that put a figure or name into a hand-written line (variables.cpp), and
// the directives {@...} that stand for generated lines (charts, release lists,
// banners, rule tables, worked examples, claims; generate.cpp). Called through a
// PageContext by convert_page_source.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "charts.h"
#include "page_markup.h"
#include "world.h"

namespace pages {

struct IssueData {
    World world;
    std::map<std::string, std::string> credits;  // assets/music/credits.txt
    KeyValues facts;                             // assets/music/facts.txt
    // Worked out once from the world by compute_issue_figures:
    std::array<std::vector<ChartRow>, 3> charts;  // by Scope
    std::vector<std::string> year_leaders;        // leader of the yearly chart at each
                                                  // day's close, from world.year.first
};

// Fills the charts and the yearly lead history; call after loading the world.
void compute_issue_figures(IssueData& data);

inline const std::vector<ChartRow>& chart_of(const IssueData& data, Scope scope) {
    return data.charts[static_cast<std::size_t>(scope)];
}

// Reads the music facts (xm.N.FIELD for songs 1..4, sid.N.FIELD for tunes 1..12),
// range-checks the measured numbers and checks each title against the credits.
bool load_music_facts(const std::string& path, const std::map<std::string, std::string>& credits, KeyValues& facts,
                      std::vector<Diagnostic>& errors);

// Variable lookup: issue.*, month.* / year.* / alltime.* (by rank or totals),
// group.NAME.*, rule.*, music.*, gap.*, catchup.*. Returns false for an unknown
// name. FORMAT.md lists them.
bool issue_variable(const IssueData& data, std::string_view name, std::string& value);

// Directive expansion into markup lines. Returns false with error set for an
// unknown directive, bad arguments or a failed {@expect}.
bool issue_directive(const IssueData& data, std::string_view directive, std::vector<std::string>& lines,
                     std::string& error);

// A PageContext bound to data (which must outlive it).
PageContext issue_context(const IssueData& data);

// Markup-escapes plain UTF-8 text ({, } and \ get a backslash).
std::string escape_markup(std::string_view text);

// Block-letter rows of text (5 rows, '#' for ink), as the banner directive uses
// them; returns false when a character has no block letter.
bool block_letters(std::string_view text, std::vector<std::string>& rows);

}  // namespace pages
