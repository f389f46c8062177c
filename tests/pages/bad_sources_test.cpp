// The page tool refuses bad sources cleanly: each small bad source in
// bad_sources/ replaces one file of a small good issue (fixtures/world_small,
// credits_small.txt, facts_small.txt) and must give exactly its message, as
// file:line:column. NAME--why.txt replaces NAME.txt (issue, groups, rules,
// releases, credits, facts) or, for page--why.txt, is a page source.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "issue_build.h"

namespace pages {
namespace {

namespace fs = std::filesystem;

// Feeds faulty input to the page tool and compares its diagnostics with the expected text. The
// part of a file name before "--" picks the route: a data file replaces its namesake in a scratch
// copy of the good issue and must make load_issue_data fail, while a page source is converted
// against the unchanged issue. Diagnostics are reduced to bare file names before comparison, so
// the expected text does not depend on the scratch folder. The second test makes its oversized
// input in code.
struct BadSource {
    const char* file;
    const char* message;  // file:line:column: what
};

// A new file in the folder needs a row here, and a row needs its file: the test compares the two
// counts and then opens the file of each row.
const BadSource bad_sources[] = {
    {"rules--divisor_zero.txt", "rules.txt:5:29: '0' outside 1..100"},
    {"rules--unknown_flag_and_value.txt", "rules.txt:2:24: unknown type flag 'shiny' (discs, never_first or -)"},
    {"groups--negative_releases.txt", "groups.txt:1:22: '-601' outside 0..1000000"},
    {"groups--huge_points.txt", "groups.txt:1:16: '99999999999' outside -1000000..10000000"},
    {"issue--bad_date.txt", "issue.txt:5:1: bad date '31-02-2010' for month_end (dd-mm-yyyy)"},
    {"releases--zero_discs.txt", "releases.txt:1:39: discs: '0' outside 1..9"},
    {"releases--huge_discs.txt", "releases.txt:1:39: discs: '99999999999' outside 1..9"},
    // A proper over a nuke of its own title is good; over the group's own good copy it is a dupe.
    {"releases--unflagged_dupe.txt",
     "releases.txt:4:1: ALPHA ISO 'Tale One' is a dupe of line 1: a dupe is nuked (flag it 'nuked')"},
    {"facts--nan_level.txt", "facts.txt:2:1: xm.1.rms_db: 'nan' is not a number in -200..0"},
    {"facts--wrong_title.txt", "facts.txt:1:1: xm.1.title 'Not The Title' is not the title in the credits"},
    {"facts--unknown_key.txt", "facts.txt:1:1: unknown key 'xm.5.title' (xm.1..4.FIELD or sid.1..12.FIELD)"},
    {"credits--missing_keys.txt", "credits.txt:1:1: needs 'composer_handle = ...'"},
    {"page--huge_rows.txt",
     "page--huge_rows.txt:1:1: {@chart month rows=99999999999}: rows=: '99999999999' "
     "outside 1..3"},
    {"page--huge_colour.txt", "page--huge_colour.txt:1:9: colour '99999999999999999999' outside 1..31"},
    {"page--deep_runs.txt", "page--deep_runs.txt:1:33: runs nest at most 8 deep"},
    {"page--banner_colour.txt",
     "page--banner_colour.txt:1:1: {@banner HI colours=1,2,3,4,99}: colours=: one "
     "colour or five, each 1..31"},
    {"page--zero_rows.txt", "page--zero_rows.txt:1:1: {@titles month rows=0}: rows=: '0' outside 1..3"},
    {"page--band_clash.txt",
     "page--band_clash.txt:1:10: colour 13 (yellow) vanishes into band 5 (yellow): "
     "contrast 1.0:1, at least 3:1 is needed; legible on band 5: colours 11, 12, 31"},
    {"page--band_on_table.txt",
     "page--band_on_table.txt:1:5: band 4 (blue) runs through the column lines of a table row ('║') and "
     "strikes the row out; mark the row by its colours or a sign in it instead"},
    {"page--false_claim.txt",
     "page--false_claim.txt:1:15: the page claims 'month.groups=4' (\"four groups\"): "
     "the world says month.groups = 3"},
    {"issue--hex_number.txt", "issue.txt:1:1: '0x29' is not a whole number"},
    {"issue--huge_year.txt", "issue.txt:2:1: '4294969306' outside 1980..2100"},
    {"issue--unknown_key.txt",
     "issue.txt:9:1: unknown key 'numbr' (issue.txt has number, release_date, year, month_start, month_end, "
     "month_name, previous_month_start, previous_month_end, year_start, records_start, first_issue)"},
    // A zero-width space inside 'number': shown escaped, at its own line.
    {"issue--invisible_key.txt",
     "issue.txt:1:1: unknown key 'num\\u200Bber' (issue.txt has number, release_date, year, month_start, "
     "month_end, month_name, previous_month_start, previous_month_end, year_start, records_start, first_issue)"},
    {"releases--flag_twice.txt", "releases.txt:2:39: flag 'nuked' given twice"},
    {"page--binary.txt", "page--binary.txt:1:1: invalid UTF-8 (byte 0xFF); save the file as UTF-8"},
    // Every byte of every data file is checked at its own line and column,
    // not where a page shows the value; keys are checked against the known ones.
    {"issue--bad_byte_in_value.txt", "issue.txt:6:32: invalid UTF-8 (byte \\xFF)"},
    {"rules--control_character.txt", "rules.txt:3:39: control character \\x1B"},
    {"facts--misspelt_field.txt",
     "facts.txt:1:1: unknown key 'xm.1.titlz' (FIELD is one of title, style, length_seconds, patterns, orders, bpm, "
     "speed, beats_per_minute, channels, songs, instruments, intro_instruments, rms_db, peak_db, loudness_range_lu, "
     "side_to_mid_db)"},
    {"facts--nul_in_key.txt", "facts.txt:2:9: control character \\x00"},
    {"facts--bad_byte_in_value.txt", "facts.txt:2:18: invalid UTF-8 (byte \\xFF)"},
    {"credits--control_in_title.txt", "credits.txt:4:11: control character \\x1B"},
    {"credits--bad_byte_in_title.txt", "credits.txt:4:13: invalid UTF-8 (byte \\xFF)"},
    {"credits--unknown_key.txt",
     "credits.txt:4:1: unknown key 'sid.13' (credits.txt has composer, composer_handle, sid_replay, xm.1..4, "
     "sid.1..12)"},
    {"page--comment_not_utf8.txt",
     "page--comment_not_utf8.txt:1:30: invalid UTF-8 (byte 0xFF); save the file as UTF-8"},
};

// A scratch copy of the small good issue.
IssueSources small_issue_copy(const std::string& name) {
    // The folder name depends only on `name`, so cases of the same kind reuse one folder. It is
    // wiped first, which also clears what a test that stopped early left behind; remove_all
    // accepts a folder that does not exist.
    const fs::path dir = fs::temp_directory_path() / ("pages_bad_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& f : fs::directory_iterator(PAGES_FIXTURES "/world_small"))
        fs::copy_file(f.path(), dir / f.path().filename());
    // The two small files take the names credits.txt and facts.txt here, so a bad source can
    // replace them by the same kind + ".txt" rule as the others, and messages show those names.
    fs::copy_file(PAGES_FIXTURES "/credits_small.txt", dir / "credits.txt");
    fs::copy_file(PAGES_FIXTURES "/facts_small.txt", dir / "facts.txt");
    // All the sources sit in one folder, so removing that folder cleans up the whole copy.
    return {dir.string(), dir.string(), (dir / "credits.txt").string(), (dir / "facts.txt").string()};
}

// The messages with the file named by its name alone.
std::vector<std::string> shown(const std::vector<Diagnostic>& errors) {
    std::vector<std::string> out;
    // Taken by value, because the file name is shortened in the copy while the caller's
    // diagnostics keep their full paths.
    for (Diagnostic d : errors) {
        d.file = fs::path(d.file).filename().string();
        out.push_back(format_diagnostic(d));
    }
    return out;
}

TEST(BadSources, EachGivesItsMessageWithFileLineAndColumn) {
    std::size_t seen = 0;
    for (const auto& entry : fs::directory_iterator(PAGES_BAD_SOURCES)) ++seen;
    // Catches a bad source that was added without an expected message, which the loop over the
    // table would never visit.
    EXPECT_EQ(seen, std::size(bad_sources)) << "every file in bad_sources/ has its message";
    for (const BadSource& c : bad_sources) {
        const std::string file = c.file;
        // "releases--zero_discs.txt" gives "releases", and so replaces releases.txt; a "page"
        // prefix replaces nothing.
        const std::string kind = file.substr(0, file.find("--"));
        const fs::path source = fs::path(PAGES_BAD_SOURCES) / file;
        const IssueSources sources = small_issue_copy(kind);
        // The scratch copy already holds a good file of this name, and copy_file reports an error
        // for an existing target unless told to overwrite it.
        if (kind != "page")
            fs::copy_file(source, fs::path(sources.world) / (kind + ".txt"), fs::copy_options::overwrite_existing);
        // Declared inside the loop so that data and errors from one case cannot reach the next.
        IssueData data;
        CreditsBytes credits;
        std::vector<Diagnostic> errors;
        const bool loaded = load_issue_data(sources, data, credits, errors);
        if (kind == "page") {
            // A page is checked against the issue's data, so the good issue has to load before the
            // page's own message means anything.
            ASSERT_TRUE(loaded) << file;
            std::string text;
            ASSERT_TRUE(read_input_file(source.string(), text, errors)) << file;
            // The conversion's errors replace the list from loading. The page is named by `file`
            // alone, which is the name its message must show.
            errors = convert_page_source(file, text, issue_context(data)).errors;
        } else {
            EXPECT_FALSE(loaded) << file;
        }
        // The next line reads element 0, so an empty list must end the test here.
        ASSERT_FALSE(errors.empty()) << file;
        // Only the first diagnostic is compared; a bad source may cause further ones after it.
        EXPECT_EQ(shown(errors)[0], c.message) << file;
        fs::remove_all(sources.world);
    }
}

TEST(BadSources, OversizedInputIsRefusedBeforeItIsParsed) {
    const IssueSources sources = small_issue_copy("oversized");
    IssueData data;
    CreditsBytes credits;
    std::vector<Diagnostic> errors;
    // The good issue must load, because both page conversions below use the context built from it.
    ASSERT_TRUE(load_issue_data(sources, data, credits, errors));
    const PageContext context = issue_context(data);
    // A 1 MB line, 5000 page lines, and a file above the size limit.
    const std::string long_line(1 << 20, 'x');
    // The column is 1001, the first byte past the limit of 1000, and 1 << 20 is the 1048576 in the
    // text. Comparing whole lists also requires that this is the only diagnostic.
    EXPECT_EQ(shown(convert_page_source("long.txt", long_line, context).errors),
              std::vector<std::string>{"long.txt:1:1001: line of 1048576 bytes; a page "
                                       "source line has at most 1000"});
    std::string many;
    // One line more than the 4999 in the message would already be too many with 5000 short lines,
    // so line length plays no part in this refusal.
    for (int i = 0; i < 5000; ++i) many += "a line\n";
    const auto page = convert_page_source("many.txt", many, context);
    // The overflow must be reported once, not again for further lines; the check also guards the
    // element read below.
    ASSERT_EQ(page.errors.size(), 1u);
    EXPECT_EQ(shown(page.errors)[0],
              "many.txt:4999:1: the page runs past 4999 lines, the most the issue's tables hold");
    const fs::path big = fs::path(sources.world) / "releases.txt";
    // Growing the file fills it with zero bytes up to one byte over the limit. Those bytes would
    // draw control character errors if the content were read, so the single size message shows
    // that the size is checked first.
    fs::resize_file(big, MAX_INPUT_BYTES + 1);
    World w;
    // The list was used for the first load, and the comparison below expects exactly one entry.
    errors.clear();
    // load_world is called directly, since the oversized file belongs to the world folder and
    // neither credits nor facts are needed.
    EXPECT_FALSE(load_world(sources.world, w, errors));
    EXPECT_EQ(shown(errors), std::vector<std::string>{"releases.txt:1:1: the file is larger "
                                                      "than 4194304 bytes"});
    fs::remove_all(sources.world);
}

}  // namespace

}  // namespace pages
