// The real issue, built from assets/pages, assets/world and assets/music/credits.txt
// as the build does: every slot has its line count, the blank line 0 and the
// "<END>" line; every colour and style string is 80 long and in its alphabet; the
// chart pages' totals equal the sums of the release lists page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "issue_build.h"

namespace pages {
namespace {

// Builds the real issue once and reads its finished pages back as a reader would, so that chart
// totals can be compared with the sums of the release rows. issue() holds the one result, page()
// picks a slot's lines, and cells() cuts a line at its column bars; read_release_lists() and
// read_chart() turn those cells into numbers. Other tests check each line's shape, codes and
// marks. The last ones build from altered copies of the page folder and expect a refusal that
// names the file at fault.
IssueSources real_sources(const std::string& pages) {
    return {pages, PAGES_ASSETS "/world", PAGES_ASSETS "/music/credits.txt", PAGES_ASSETS "/music/facts.txt"};
}

// `done` is set even when the build fails, so its errors are reported once, in the first test that
// asks, and later tests work on whatever was built.
const BuiltIssue& issue() {
    static BuiltIssue built;
    static bool done = false;
    if (!done) {
        std::vector<Diagnostic> errors;
        const bool ok = build_issue(real_sources(PAGES_ASSETS "/pages"), built, errors);
        for (const Diagnostic& d : errors) ADD_FAILURE() << format_diagnostic(d);
        EXPECT_TRUE(ok);
        done = true;
    }
    return built;
}

const std::vector<PageLineData>& page(int slot) { return issue().pages[static_cast<std::size_t>(slot)].lines; }

// Strips spaces only. Text made of nothing but spaces becomes empty, because the first loop stops
// at the end and the second then has nothing to do.
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

// Splits a code page 437 line at the box characters │ (179) and ║ (186).
std::vector<std::string> cells(const std::string& text) {
    // A bar at either edge yields an empty cell there, and the text after the last bar is always
    // added. So a boxed line with one field has 3 cells, a row of five columns has 7, and a line
    // without bars has 1. The size checks in the readers below rest on this.
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        // Where char is signed, bytes 179 and 186 are negative and would never match without the
        // cast.
        const auto b = static_cast<unsigned char>(c);
        if (b == 179 || b == 186) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

// Looks only at the length and the two dashes, which is enough to tell a dated row from headings
// and totals.
bool is_date(const std::string& s) { return s.size() == 10 && s[2] == '-' && s[5] == '-'; }

// Puts year, month and day in descending weight, so that comparing the numbers compares the dates:
// "04-02-2010" becomes 20100204. Call it only on text that passed is_date.
int date_value(const std::string& s) {
    return std::stoi(s.substr(6, 4)) * 10000 + std::stoi(s.substr(3, 2)) * 100 + std::stoi(s.substr(0, 2));
}

struct Sums {
    int points = 0;
    int releases = 0;
};

// A row dated within the month is added to both maps, so a group's month sums are part of its year
// sums. A group without a row in the period has no entry at all.
struct ReleaseListSums {
    std::map<std::string, Sums> month, year;
    std::map<std::string, int> box_total;  // the TOTAL line of each box
};

// Reads the release lists page (slot 4) as a reader would: each box's group name,
// each dated row's points, the box's TOTAL line.
ReleaseListSums read_release_lists() {
    ReleaseListSums sums;
    const World& w = issue().data.world;
    // Carries the group from a box's heading down to its rows and TOTAL line, which do not name it
    // themselves; the result depends on reading the lines in page order.
    std::string group;
    for (const PageLineData& l : page(4)) {
        const auto c = cells(l.text);
        if (c.size() == 3 && l.text.find("founded") != std::string::npos) {
            // The name ends at the first space; the rest of the heading is dropped.
            group = c[1].substr(0, c[1].find(' '));
            continue;
        }
        if (c.size() == 7 && is_date(c[1])) {
            const int points = std::stoi(c[5]);
            sums.year[group].points += points;
            sums.year[group].releases += 1;
            // The world's own month decides here, so the reader and the charts agree on which days
            // belong to it.
            if (w.month.contains(date_value(c[1]))) {
                sums.month[group].points += points;
                sums.month[group].releases += 1;
            }
            continue;
        }
        if (c.size() == 3 && c[1].rfind("TOTAL", 0) == 0) {
            const std::string& t = c[1];
            // The cell is already trimmed, so its last space stands right before the number.
            sums.box_total[group] = std::stoi(t.substr(t.find_last_of(' ') + 1));
        }
    }
    return sums;
}

struct ChartLine {
    int rank;
    std::string group;
    int points;
    int releases;
    std::string move;
};

std::vector<ChartLine> read_chart(int slot) {
    std::vector<ChartLine> rows;
    for (const PageLineData& l : page(slot)) {
        const auto c = cells(l.text);
        // A chart row has five columns and a rank that ends in a dot; other lines are passed over.
        if (c.size() != 7 || c[1].empty() || c[1].back() != '.') continue;
        // The leader's rank carries a mark ("» 1.") instead of a band.
        const std::size_t digits = c[1].find_first_of("0123456789");
        if (digits == std::string::npos) continue;
        // stoi stops at the dot, so both "1." and the marked "» 1." give 1.
        rows.push_back({std::stoi(c[1].substr(digits)), c[2], std::stoi(c[3]), std::stoi(c[4]), c[5]});
    }
    return rows;
}

// Issue 41's line counts, as its pages/lines.txt fixes them.
constexpr int ISSUE_41_LINE_COUNTS[21] = {0,  39,  32, 61, 1647, 45, 37, 23, 181, 62, 117,
                                          57, 411, 87, 50, 127,  7,  5,  7,  3,   5};

TEST(Issue, EverySlotHasItsLineCountAndFrame) {
    for (int slot = 1; slot <= 20; ++slot) {
        const auto& lines = page(slot);
        const int n = ISSUE_41_LINE_COUNTS[slot];
        ASSERT_EQ(static_cast<int>(lines.size()), n + 1) << "slot " << slot;
        EXPECT_EQ(lines[0].text, "") << "slot " << slot;
        EXPECT_EQ(lines[0].colours, std::string(80, '1'));
        EXPECT_EQ(lines[0].styles, std::string(80, '1'));
        EXPECT_EQ(lines[0].line_code, '0');
        EXPECT_EQ(lines[static_cast<std::size_t>(n)].text, "<END>") << "slot " << slot;
        EXPECT_EQ(lines[static_cast<std::size_t>(n)].line_code, '0');
        EXPECT_EQ(lines[static_cast<std::size_t>(n)].colours, std::string(80, '1'));
        for (int i = 1; i < n; ++i)
            EXPECT_NE(lines[static_cast<std::size_t>(i)].text.rfind("<END>", 0), 0u)
                << "slot " << slot << " line " << i;
    }
}

TEST(Issue, CodesAreInTheirAlphabets) {
    // Nine digits and the letters A to V make 31 codes, the same range 1..31 that the converter's
    // colour message names. There is no '0'.
    const std::string colour_alphabet = "123456789ABCDEFGHIJKLMNOPQRSTUV";
    const std::string used_bands = "0124578";
    for (int slot = 1; slot <= 20; ++slot) {
        for (std::size_t i = 0; i < page(slot).size(); ++i) {
            const PageLineData& l = page(slot)[i];
            ASSERT_EQ(l.colours.size(), 80u) << "slot " << slot << " line " << i;
            ASSERT_EQ(l.styles.size(), 80u) << "slot " << slot << " line " << i;
            EXPECT_LE(l.text.size(), 80u) << "slot " << slot << " line " << i;
            for (char c : l.colours) EXPECT_NE(colour_alphabet.find(c), std::string::npos);
            for (char c : l.styles) EXPECT_TRUE(c == '1' || c == '2');
            EXPECT_NE(used_bands.find(l.line_code), std::string::npos)
                << "slot " << slot << " line " << i << " code " << l.line_code;
            // The cast matters where char is signed: box characters above 127 would otherwise
            // count as negative and fail.
            for (char c : l.text) EXPECT_GE(static_cast<unsigned char>(c), 32);
        }
    }
}

TEST(Issue, SlotNineteenIsBlank) {
    // The bound leaves out the "<END>" line, whose text is not empty.
    for (std::size_t i = 0; i + 1 < page(19).size(); ++i) {
        EXPECT_EQ(page(19)[i].text, "");
        EXPECT_EQ(page(19)[i].line_code, '0');
    }
}

TEST(Issue, PagesUseTheBandsColoursAndStylesOfACraftedIssue) {
    std::set<char> bands, colours, styles;
    for (int slot = 1; slot <= 20; ++slot)
        for (const PageLineData& l : page(slot)) {
            bands.insert(l.line_code);
            for (std::size_t k = 0; k < l.text.size(); ++k) {
                // Only codes under a visible character count, so a colour given to nothing but
                // spaces does not help to reach the totals below.
                if (l.text[k] == ' ') continue;
                colours.insert(l.colours[k]);
                styles.insert(l.styles[k]);
            }
        }
    EXPECT_EQ(bands, (std::set<char>{'0', '1', '2', '4', '5', '7', '8'}));
    EXPECT_GE(colours.size(), 24u);
    EXPECT_EQ(styles.size(), 2u);
}

TEST(Issue, HelpHeadingsAreABlueLineBetweenTwoRedLines) {
    const auto& lines = page(10);
    int headings = 0;
    // The first and last lines are left out so that i - 1 and i + 1 always exist.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].line_code != '4') continue;
        ++headings;
        EXPECT_EQ(lines[i - 1].line_code, '2') << "help line " << i;
        EXPECT_EQ(lines[i + 1].line_code, '2') << "help line " << i;
    }
    EXPECT_GE(headings, 7);  // buttons, menu, skins, scrolling, empty cells, music, contributions
}

TEST(Issue, NoFixRowOfTheReleaseListsIsMarkedFirst) {
    int fixes = 0;
    for (const PageLineData& l : page(4)) {
        const auto c = cells(l.text);
        if (c.size() != 7 || !is_date(c[1]) || c[3] != "FIX") continue;
        ++fixes;
        EXPECT_EQ(c[4].find('F'), std::string::npos) << c[1] << " " << c[2];
    }
    // Keeps the test from passing on nothing, should the rows no longer be recognised.
    EXPECT_GT(fixes, 20);
}

TEST(Issue, ReleaseListBoxTotalsAreTheSumsOfTheirRows) {
    const ReleaseListSums sums = read_release_lists();
    ASSERT_FALSE(sums.year.empty());
    for (const auto& [group, total] : sums.box_total) EXPECT_EQ(total, sums.year.at(group).points) << group;
    // Together with the lookup by at(), which throws for a box without rows, equal sizes mean that
    // every group with rows also has a TOTAL line.
    EXPECT_EQ(sums.box_total.size(), sums.year.size());
}

TEST(Issue, ReleaseListBoxesCloseOnTheLastColumn) {
    // Left edges of the boxes in code page 437 (║ ╔ ╚ ╠ ╟) and the right edges they need (║ ╗ ╝ ╣ ╢).
    const std::string left_edges = "\xBA\xC9\xC8\xCC\xC7", right_edges = "\xBA\xBB\xBC\xB9\xB6";
    int boxed = 0;
    for (const PageLineData& l : page(4)) {
        const std::string text(l.text);
        // Only lines that open with a left edge belong to a box; headings and blank lines between
        // boxes are passed over.
        if (text.empty() || left_edges.find(text[0]) == std::string::npos) continue;
        ++boxed;
        ASSERT_GE(text.size(), 80u) << text;
        // Index 79 is the 80th column. If it holds ║, the search below, starting after the left
        // edge, must find that bar first; if it holds a corner or a junction, there must be no
        // further ║ at all.
        EXPECT_NE(right_edges.find(text[79]), std::string::npos) << text;
        // No double bar stands inside the box.
        EXPECT_EQ(text.find('\xBA', 1), text[79] == '\xBA' ? 79u : std::string::npos) << text;
    }
    EXPECT_GT(boxed, 1000);
}

TEST(Issue, ChartLeadersAreMarkedInTheirRowNotStruckByABand) {
    // A band through a chart row's column lines reads as the row struck out:
    // every table row is a plain line, and only the leader's rank carries the mark.
    for (int slot : {1, 5, 8}) {
        // Counted anew for each slot, so every chart must have exactly one marked leader of its
        // own.
        int marked = 0, rows = 0;
        for (const PageLineData& l : page(slot)) {
            if (l.text.find('\xB3') == std::string::npos) continue;  // a table row holds │
            ++rows;
            EXPECT_EQ(l.line_code, '0') << "slot " << slot << ": " << l.text;
            if (l.text.find("\xAF 1. ") != std::string::npos) ++marked;  // » 1.
            else EXPECT_EQ(l.text.find('\xAF'), std::string::npos) << "slot " << slot << ": " << l.text;
        }
        EXPECT_GE(rows, 20) << "slot " << slot;
        EXPECT_EQ(marked, 1) << "slot " << slot;
    }
}

TEST(Issue, MonthlyChartTotalsEqualTheReleaseLists) {
    const ReleaseListSums sums = read_release_lists();
    const auto chart = read_chart(1);
    ASSERT_GE(chart.size(), 20u);
    for (std::size_t i = 0; i < chart.size(); ++i) {
        const ChartLine& row = chart[i];
        // Ranks follow the position without gaps, so groups level on points still get different
        // ranks; the order check below allows equal points.
        EXPECT_EQ(row.rank, static_cast<int>(i) + 1);
        // The sums hold only groups with a dated row in the month, so a chart row for a group
        // without one fails here, before at() could throw.
        ASSERT_TRUE(sums.month.count(row.group)) << row.group;
        EXPECT_EQ(row.points, sums.month.at(row.group).points) << row.group;
        EXPECT_EQ(row.releases, sums.month.at(row.group).releases) << row.group;
        if (i > 0) EXPECT_GE(chart[i - 1].points, row.points);
    }
}

TEST(Issue, YearlyChartTotalsEqualTheReleaseLists) {
    const ReleaseListSums sums = read_release_lists();
    const auto chart = read_chart(5);
    ASSERT_GE(chart.size(), 20u);
    for (std::size_t i = 0; i < chart.size(); ++i) {
        const ChartLine& row = chart[i];
        EXPECT_EQ(row.rank, static_cast<int>(i) + 1);
        // The same rule as for the month, here over every dated row of the release lists.
        ASSERT_TRUE(sums.year.count(row.group)) << row.group;
        EXPECT_EQ(row.points, sums.year.at(row.group).points) << row.group;
        EXPECT_EQ(row.releases, sums.year.at(row.group).releases) << row.group;
        if (i > 0) EXPECT_GE(chart[i - 1].points, row.points);
    }
}

TEST(Issue, AlltimeChartIsTheArchivePlusTheReleaseLists) {
    const ReleaseListSums sums = read_release_lists();
    const auto chart = read_chart(8);
    ASSERT_GE(chart.size(), 100u);
    for (std::size_t i = 0; i < chart.size(); ++i) {
        const ChartLine& row = chart[i];
        EXPECT_EQ(row.rank, static_cast<int>(i) + 1);
        const Group* g = issue().data.world.find_group(row.group);
        ASSERT_TRUE(g) << row.group;
        const auto it = sums.year.find(row.group);
        // A group without a release this year has no entry and adds zero: with 300 points in the
        // archive it must still show 300.
        const Sums year = it == sums.year.end() ? Sums{} : it->second;
        EXPECT_EQ(row.points, g->history_points + year.points) << row.group;
        EXPECT_EQ(row.releases, g->history_releases + year.releases) << row.group;
        if (i > 0) EXPECT_GE(chart[i - 1].points, row.points);
    }
}

TEST(Issue, MusicArticleNamesEveryTuneAndTheComposer) {
    std::string all;
    // The newline keeps a title from matching across two lines, so each title must stand whole on
    // one line.
    for (const PageLineData& l : page(15)) all += l.text + "\n";
    const CreditsBytes& c = issue().credits;
    EXPECT_NE(all.find(c.composer), std::string::npos);
    // Titles are numbered from 1; entry 0 is not looked at, here or in the loop below.
    for (int i = 1; i <= 4; ++i) EXPECT_NE(all.find(c.xm_titles[static_cast<std::size_t>(i)]), std::string::npos) << i;
    for (int i = 1; i <= 12; ++i)
        EXPECT_NE(all.find(c.sid_titles[static_cast<std::size_t>(i)]), std::string::npos) << i;
}

TEST(Issue, GeneratedSourceDefinesTheContract) {
    const std::string cpp = emit_issue_cpp(issue(), "test");
    EXPECT_NE(cpp.find("#include \"content/issue_pages.h\""), std::string::npos);
    EXPECT_NE(cpp.find("const PageSource issue_pages[21] = {"), std::string::npos);
    EXPECT_NE(cpp.find("{nullptr, 0},"), std::string::npos);
    EXPECT_NE(cpp.find("{slot04_lines, 1648},"), std::string::npos);
    EXPECT_NE(cpp.find("const MusicCredits music_credits = {"), std::string::npos);
    EXPECT_NE(cpp.find("\"the reSID authors\""), std::string::npos);
}

// A copy of the real page sources in a scratch folder, one of them changed.
std::string pages_with(int slot, const std::string& extra_line) {
    namespace fs = std::filesystem;
    // The folder is named after the slot alone, so tests that may run at the same time must each
    // change a different slot.
    const fs::path dir = fs::temp_directory_path() / ("pages_test_" + std::to_string(slot));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int s = 1; s <= 20; ++s) {
        const std::string name = slot_file_name(s);
        fs::copy_file(fs::path(PAGES_ASSETS "/pages") / name, dir / name);
    }
    // With the line counts copied too, the added line makes the page one too long, which is what
    // the length test relies on.
    fs::copy_file(fs::path(PAGES_ASSETS "/pages/lines.txt"), dir / "lines.txt");
    std::ofstream(dir / slot_file_name(slot), std::ios::app) << extra_line << "\n";
    return dir.string();
}

TEST(Issue, ABadPageStopsTheWholeIssue) {
    const std::string dir = pages_with(11, "A {c40:bad} colour.");
    BuiltIssue built;
    std::vector<Diagnostic> errors;
    EXPECT_FALSE(build_issue(real_sources(dir), built, errors));
    // The added line also makes slot 11 too long, yet only the bad colour is expected: one error,
    // not two.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("slot11.txt"), std::string::npos);
    EXPECT_GT(errors[0].line, 1);
    // In "A {c40:bad}" the brace is column 3 and the colour code starts at column 4, so the error
    // points at the code inside the braces.
    EXPECT_EQ(errors[0].column, 4);
    EXPECT_NE(errors[0].message.find("colour '40' outside 1..31"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(Issue, APageOfTheWrongLengthStopsTheWholeIssue) {
    const std::string dir = pages_with(16, "One line too many.");
    BuiltIssue built;
    std::vector<Diagnostic> errors;
    EXPECT_FALSE(build_issue(real_sources(dir), built, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("slot16.txt"), std::string::npos);
    EXPECT_NE(errors[0].message.find("1 too many"), std::string::npos) << errors[0].message;
    std::filesystem::remove_all(dir);
}

// The limits every issue shares, with or without a lines.txt: a page slot past
// 20 and a page whose "<END>" line would fall past row 4999 are refused by name.
TEST(Issue, AFolderPastTheTablesLimitsIsRefused) {
    namespace fs = std::filesystem;
    // The empty extra line changes little; removing lines.txt next takes away the fixed counts, so
    // that only the limits common to all issues are left to object.
    const std::string dir = pages_with(17, "");
    fs::remove(fs::path(dir) / "lines.txt");
    fs::copy_file(fs::path(dir) / "slot20.txt", fs::path(dir) / "slot21.txt");
    {
        // The inner block closes the stream, so all the lines are on disk before the build reads
        // them.
        std::ofstream long_page(fs::path(dir) / "slot17.txt", std::ios::app);
        for (int i = 0; i < 5000; ++i) long_page << "  {c2:a line}\n";
    }
    BuiltIssue built;
    std::vector<Diagnostic> errors;
    EXPECT_FALSE(build_issue(real_sources(dir), built, errors));
    // The messages are joined because both faults must be reported by the same build, in whatever
    // order they come.
    std::string all;
    for (const Diagnostic& d : errors) all += format_diagnostic(d) + "\n";
    EXPECT_NE(all.find("slot21.txt:1:1: an issue has 20 page slots"), std::string::npos) << all;
    EXPECT_NE(all.find("slot17.txt"), std::string::npos) << all;
    EXPECT_NE(all.find("4999 lines"), std::string::npos) << all;
    fs::remove_all(dir);
}

}  // namespace

}  // namespace pages
