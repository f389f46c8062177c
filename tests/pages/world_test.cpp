// The world model: the points system scores releases as rules.txt says, the
// charts rank and move as the rules page says, and bad world files are refused
// with file and line (fixtures/world_small, fixtures/world_bad).
#include <gtest/gtest.h>

#include <string>

#include "charts.h"
#include "world.h"

namespace pages {
namespace {

World small_world() {
    World w;
    std::vector<Diagnostic> errors;
    EXPECT_TRUE(load_world(PAGES_FIXTURES "/world_small", w, errors))
        << (errors.empty() ? "" : format_diagnostic(errors[0]));
    return w;
}

TEST(World, ScoresEachKindOfRelease) {
    const World w = small_world();
    ASSERT_EQ(w.releases.size(), 8u);
    // First ISO of the title, three discs: 10 + 5 + 2 x 2.
    EXPECT_TRUE(w.releases[0].first);
    EXPECT_EQ(w.releases[0].points, 19);
    // Same title, same type, later in the file on the same day: base only.
    EXPECT_FALSE(w.releases[1].first);
    EXPECT_EQ(w.releases[1].points, 10);
    // Nuked: the penalty and nothing else; it is not the title's first.
    EXPECT_FALSE(w.releases[2].first);
    EXPECT_EQ(w.releases[2].points, -3);
    // The proper after the nuke is the first good release: 10 + 5 + 2.
    EXPECT_TRUE(w.releases[3].first);
    EXPECT_EQ(w.releases[3].points, 17);
    // A DOX of a title whose ISO exists is still the first DOX: 2 + 1.
    EXPECT_EQ(w.releases[4].points, 3);
    // Internal: half the base, no first bonus; the next good one is the first.
    EXPECT_EQ(w.releases[5].points, 5);
    EXPECT_TRUE(w.releases[6].first);
    EXPECT_EQ(w.releases[6].points, 15);
}

TEST(World, AFixIsNeverFirstSoListsTotalsAndProseAgree) {
    const World w = small_world();
    // The only FIX of its title, yet not first: it scores its base alone and
    // adds nothing to the firsts of its group or of the month.
    const Release& fix = w.releases[7];
    ASSERT_EQ(fix.type, "FIX");
    EXPECT_FALSE(fix.first);
    EXPECT_EQ(fix.points, 2);
    const auto month = compute_chart(w, Scope::month);
    int firsts = 0;
    for (const ChartRow& row : month) {
        firsts += row.firsts;
        if (row.group == "ALPHA") EXPECT_EQ(row.firsts, 1);  // the DOX only
    }
    EXPECT_EQ(firsts, 2);  // ALPHA's DOX and GAMMA's ISO; BETA's internal ISO is not first
}

TEST(World, ChartsAddUpAndMove) {
    const World w = small_world();
    const auto month = compute_chart(w, Scope::month);
    ASSERT_EQ(month.size(), 3u);
    EXPECT_EQ(month[0].group, "GAMMA");  // 15
    EXPECT_EQ(month[0].points, 15);
    EXPECT_EQ(month[1].group, "BETA");   // 5
    EXPECT_EQ(month[2].group, "ALPHA");  // 3 + 2 for the fix
    // January: ALPHA 19, GAMMA 17, BETA 7.
    EXPECT_EQ(movement_text(month[0]), "+1");
    EXPECT_EQ(movement_text(month[1]), "+1");
    EXPECT_EQ(movement_text(month[2]), "-2");

    const auto year = compute_chart(w, Scope::year);
    EXPECT_EQ(year[0].group, "GAMMA");
    EXPECT_EQ(year[0].points, 32);
    EXPECT_EQ(year[0].releases, 2);
    const auto alltime = compute_chart(w, Scope::alltime);
    EXPECT_EQ(alltime[0].group, "ALPHA");
    EXPECT_EQ(alltime[0].points, 124);
    EXPECT_EQ(alltime[0].releases, 13);
    EXPECT_EQ(movement_text(alltime[0]), "=");
}

TEST(World, TiesGoToFewerReleasesThenName) {
    World w = small_world();
    ChartRow none;
    EXPECT_EQ(movement_text(none), "NEW");
    // GAMMA's February ISO worth as much as BETA's and ALPHA's together.
    w.releases[4].points = 15;  // ALPHA, one release
    const auto month = compute_chart(w, Scope::month);
    EXPECT_EQ(month[0].group, "ALPHA");  // 15 points in one release
    EXPECT_EQ(month[1].group, "GAMMA");  // 15 points in one release, name after ALPHA
    w.releases[5].points = 10;           // BETA: 10 points
    w.releases[4].points = 5;            // ALPHA: 5
    w.releases[3].date = 20100210;       // GAMMA: 17 + 15 = 32 in two releases
    w.releases[6].points = -7;           // GAMMA: 17 - 7 = 10 in two releases
    const auto tied = compute_chart(w, Scope::month);
    EXPECT_EQ(tied[0].group, "BETA");   // 10 in one release
    EXPECT_EQ(tied[1].group, "GAMMA");  // 10 in two releases
}

TEST(World, BadFilesAreRefusedWithFileAndLine) {
    World w;
    std::vector<Diagnostic> errors;
    EXPECT_FALSE(load_world(PAGES_FIXTURES "/world_bad", w, errors));
    ASSERT_EQ(errors.size(), 4u);
    for (const Diagnostic& d : errors) EXPECT_NE(d.file.find("world_bad/releases.txt"), std::string::npos);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_NE(errors[0].message.find("bad date"), std::string::npos);
    EXPECT_EQ(errors[1].line, 3);
    EXPECT_NE(errors[1].message.find("unknown group 'OMEGA'"), std::string::npos);
    EXPECT_EQ(errors[2].line, 4);
    EXPECT_NE(errors[2].message.find("unknown release type"), std::string::npos);
    EXPECT_EQ(errors[3].line, 5);
    EXPECT_NE(errors[3].message.find("unknown flag"), std::string::npos);
}

TEST(World, DatesReadAndWriteAsTheIssueDoes) {
    Date d = 0;
    EXPECT_TRUE(parse_date("27-04-2010", d));
    EXPECT_EQ(d, 20100427);
    EXPECT_EQ(format_date(d), "27-04-2010");
    EXPECT_FALSE(parse_date("29-02-2010", d));
    EXPECT_TRUE(parse_date("29-02-2008", d));
    EXPECT_FALSE(parse_date("2010-04-27", d));
}

}  // namespace

}  // namespace pages
