#pragma once
// What the page sources may ask of the world (FORMAT.md lists it): the variables
// {$...} that put a figure or name into a hand-written line, and the directives
// {@...} that stand for generated lines (charts, release lists, banners, rule
// tables, worked examples). Called through a PageContext by convert_page_source.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "page_markup.h"
#include "world.h"

struct IssueData {
    World world;
    std::map<std::string, std::string> credits;  // assets/music/credits.txt
};

// Variable lookup: issue.*, month.* / year.* / alltime.* (by rank or totals),
// group.NAME.*, rule.*, music.*. Returns false for an unknown name.
bool issue_variable(const IssueData& data, std::string_view name, std::string& value);

// Directive expansion into markup lines. Returns false with error set for an
// unknown directive, bad arguments or a failed {@expect}.
bool issue_directive(const IssueData& data, std::string_view directive,
                     std::vector<std::string>& lines, std::string& error);

// A PageContext bound to data (which must outlive it).
PageContext issue_context(const IssueData& data);

// Markup-escapes plain UTF-8 text ({, } and \ get a backslash).
std::string escape_markup(std::string_view text);

// Block-letter rows of text (5 rows, '#' for ink), as the banner directive uses
// them; returns false when a character has no block letter.
bool block_letters(std::string_view text, std::vector<std::string>& rows);
