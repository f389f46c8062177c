// Claims of the prose against the world: the operators, the figures the world
// model works out for them (lead history, superlatives, catch-up dates), and a
// fixture page whose claims the small world contradicts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "claims.h"
#include "generate.h"
#include "world.h"

namespace pages {
namespace {

// Loads one small world a single time, works out its figures, and runs claim parsing, claim
// checking and figure lookup against known answers. The operator test uses its own fixed map of
// variables and needs no world. The other two share the data built here: one asks for figures by
// name, the other converts a whole page and reads the errors it collects. A load failure is
// reported in whichever test asks for the data first.
const IssueData& small_issue() {
    static IssueData data = [] {
        IssueData d;
        std::vector<Diagnostic> errors;
        EXPECT_TRUE(load_world(PAGES_FIXTURES "/world_small", d.world, errors));
        compute_issue_figures(d);
        return d;
    }();
    return data;
}

TEST(Claims, OperatorsCompareNumbersTextAndLists) {
    const std::map<std::string, std::string> vars = {{"points", "652"},
                                                     {"name", "DRAENDON"},
                                                     {"other", "430"},
                                                     {"instruments", "saw bass, kick, hat"},
                                                     {"move", "="}};
    // Returning false for a missing name is what leads to the "unknown variable" message, whether
    // the name stands on the left of a claim or after a `$` on the right.
    const VariableLookup lookup = [&](std::string_view n, std::string& v) {
        auto it = vars.find(std::string(n));
        if (it == vars.end()) return false;
        v = it->second;
        return true;
    };
    const struct {
        const char* claim;
        bool holds;
        const char* error_part;
    } cases[] = {
        {"points = 652.0", true, ""},
        {"points != 652", false, "the world says points = 652"},
        {"points > $other", true, ""},
        {"points <= 600", false, "the world says points = 652"},
        {"name = DRAENDON", true, ""},
        {"instruments ~ kick", true, ""},
        {"instruments ~ bell", false, "instruments = saw bass, kick, hat"},
        {"instruments !~ bell", true, ""},
        {"move < 0", false, "cannot compare"},
        {"nothing = 1", false, "unknown variable 'nothing'"},
        {"points > $nothing", false, "unknown variable 'nothing'"},
    };
    for (const auto& c : cases) {
        Claim claim;
        std::string error;
        // All of these claims must parse, even "move < 0" and "nothing = 1": an ordering of text
        // or an unknown name comes to light only when the claim is checked.
        ASSERT_TRUE(parse_claim(c.claim, claim, error)) << c.claim;
        EXPECT_EQ(check_claim(claim, lookup, error), c.holds) << c.claim;
        if (!c.holds) EXPECT_NE(error.find(c.error_part), std::string::npos) << c.claim << ": " << error;
    }
    Claim claim;
    std::string error;
    // A missing operator and the unknown "=>" are already refused by the parser, before any
    // variable is looked up.
    EXPECT_FALSE(parse_claim("points 652", claim, error));
    EXPECT_FALSE(parse_claim("points => 652", claim, error));
}

TEST(Claims, TheWorldWorksOutLeadsSuperlativesAndCatchUps) {
    // world_small: ALPHA lead the year from their first release on 05-01 until
    // GAMMA's ISO of 04-02; GAMMA score faster than ALPHA this year.
    const struct {
        // Dates are written day first. ALPHA lead from 5 January to 3 February, 27 + 3 = 30 days;
        // 4 February already counts for GAMMA.
        const char* name;
        const char* value;
    } cases[] = {
        {"year.leader.04-01-2010", "-"},
        {"year.leader.05-01-2010", "ALPHA"},
        {"year.leader.03-02-2010", "ALPHA"},
        {"year.leader.04-02-2010", "GAMMA"},
        {"year.leader_since", "04-02-2010"},
        {"year.lead_changes", "1"},
        {"year.leaders", "2"},
        {"group.ALPHA.year.days_led", "30"},
        {"group.GAMMA.year.last", "04-02-2010"},
        {"group.GAMMA.month.ordinal", "1st"},
        {"month.most.points", "GAMMA"},
        {"year.least.releases", "GAMMA"},
        {"year.most.releases", "ALPHA,BETA"},  // a tie: both, in chart order
        {"year.top.1.share", "47"},            // 32 of 68
        {"share.year.ALPHA.GAMMA", "75"},      // 24 of 32
        {"month.days", "28"},
        {"catchup.alltime.GAMMA.ALPHA", "08-01-2012"},  // 92 behind, 8 more in 59 days
        {"catchup.alltime.GAMMA.ALPHA.when", "early January"},
        {"catchup.alltime.BETA.ALPHA", "never"},
        {"rule.FIX.never_first", "yes"},
    };
    // The catch-up date follows from its figures: 92 points at 8 per 59 days take 678.5 days, and
    // 679 days after 28 February 2010 is 8 January 2012.
    for (const auto& c : cases) {
        std::string value;
        EXPECT_TRUE(issue_variable(small_issue(), c.name, value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST(Claims, APageThatTheWorldContradictsFailsWithFileLineAndTheClaim) {
    std::string source;
    std::vector<Diagnostic> read_errors;
    ASSERT_TRUE(read_input_file(PAGES_FIXTURES "/claims_page.txt", source, read_errors));
    const ConvertedPage page = convert_page_source("claims_page.txt", source, issue_context(small_issue()));
    // The count is asserted first because the two lines below index into the errors.
    ASSERT_EQ(page.errors.size(), 2u);
    EXPECT_EQ(format_diagnostic(page.errors[0]),
              "claims_page.txt:4:12: the page claims 'group.BETA.month.rank=1' "
              "(\"BETA, the month's best\"): the world says group.BETA.month.rank = 2");
    EXPECT_EQ(format_diagnostic(page.errors[1]),
              "claims_page.txt:5:1: {@expect month.groups = 4}: the page claims "
              "'month.groups = 4': the world says month.groups = 3");
}

}  // namespace

}  // namespace pages
