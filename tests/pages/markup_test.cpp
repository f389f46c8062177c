// The page source format: good markup becomes the tables' exact form; every kind
// of bad input is refused with its file, line and column (fixtures/).
#include <gtest/gtest.h>

#include <string>

#include "issue_build.h"
#include "page_markup.h"
#include "world.h"

namespace pages {
namespace {

// Passes the bare fixture name, not the full path, to the converter, so a diagnostic's file can be
// compared with the name in the case. A failed read is only an EXPECT: the conversion still runs
// on whatever source then holds.
ConvertedPage convert_fixture(const std::string& name, const PageContext& context = {}) {
    std::string source;
    const std::string path = std::string(PAGES_FIXTURES) + "/" + name;
    std::vector<Diagnostic> errors;
    EXPECT_TRUE(read_input_file(path, source, errors)) << path;
    return convert_page_source(name, source, context);
}

// Lines and columns count from 1; message_part needs to match only a piece of the message.
struct BadCase {
    const char* file;
    int line;
    int column;
    const char* message_part;
};

class BadSource : public testing::TestWithParam<BadCase> {};

TEST_P(BadSource, IsRefusedWithFileLineAndColumn) {
    const BadCase c = GetParam();
    const ConvertedPage page = convert_fixture(c.file);
    // Exactly one error: a fault must not set off follow-up errors. The ASSERT also guards the
    // errors[0] below.
    ASSERT_EQ(page.errors.size(), 1u) << c.file;
    const Diagnostic& d = page.errors[0];
    EXPECT_EQ(d.file, c.file);
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.column, c.column);
    EXPECT_NE(d.message.find(c.message_part), std::string::npos) << d.message;
    const std::string shown = format_diagnostic(d);
    // rfind with position 0 can match only at the very start, so the shown text has to begin with,
    // say, "bad_colour.txt:1:".
    EXPECT_EQ(shown.rfind(std::string(c.file) + ":" + std::to_string(c.line) + ":", 0), 0u) << shown;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadSource,
                         testing::Values(BadCase{"bad_character.txt", 2, 10, "no code page 437 byte"},
                                         BadCase{"bad_markup.txt", 3, 3, "unknown markup"},
                                         BadCase{"unclosed_run.txt", 3, 6, "unclosed run"},
                                         BadCase{"bad_colour.txt", 1, 2, "colour '32' outside 1..31"},
                                         BadCase{"bad_line_code.txt", 2, 1, "line code '9' outside 0..8"},
                                         BadCase{"bad_style.txt", 2, 4, "style '3' outside 1..2"},
                                         BadCase{"stray_brace.txt", 1, 9, "closes no run"},
                                         BadCase{"bad_escape.txt", 2, 10, "unknown escape"},
                                         BadCase{"tab_character.txt", 2, 1, "tab character"},
                                         BadCase{"too_wide.txt", 1, 81, "the text area shows 80"},
                                         BadCase{"bad_utf8.txt", 2, 9, "invalid UTF-8"}),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             // The test's name is the file name up to its first dot, so
                             // "bad_colour.txt" gives bad_colour. Names must be unique and made of
                             // letters, digits and underscores, which limits what a new fixture
                             // may be called.
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

TEST(Markup, GoodPageBecomesTheTablesForm) {
    const ConvertedPage page = convert_fixture("good_page.txt");
    ASSERT_TRUE(page.errors.empty()) << format_diagnostic(page.errors[0]);
    // Line 0, three lines (the comment line is not a page line), "<END>".
    ASSERT_EQ(page.line_count(), 4);
    EXPECT_EQ(page.lines[0].text, "");
    EXPECT_EQ(page.lines[0].colours, std::string(80, '1'));
    EXPECT_EQ(page.lines[0].styles, std::string(80, '1'));
    EXPECT_EQ(page.lines[0].line_code, '0');
    EXPECT_EQ(page.lines[4].text, "<END>");
    EXPECT_EQ(page.lines[4].line_code, '0');

    const PageLineData& l1 = page.lines[1];
    EXPECT_EQ(l1.text, "HEADING and thin sky text");
    EXPECT_EQ(l1.line_code, '0');
    // One code per character: HEADING takes colour 13 (D) and "sky" colour 25 (P). Style 2 starts
    // at "thin", index 12, and runs on through the colour change to the end of the text.
    EXPECT_EQ(l1.colours.substr(0, 25), "DDDDDDD1111111111PPP11111");
    EXPECT_EQ(l1.styles.substr(0, 25), "1111111111112222222222222");
    // The text has 25 characters, but the codes are padded to all 80 columns.
    EXPECT_EQ(l1.colours.size(), 80u);
    EXPECT_EQ(l1.styles.size(), 80u);

    EXPECT_EQ(page.lines[2].text, "{braces} and \\ backslash");
    // Text is held as code page 437, one byte per character, so an index into it also fits the
    // colour and style strings.
    EXPECT_EQ(page.lines[3].text, "Box \xC9\xCD\xBB \x82 \xDB");
    EXPECT_EQ(page.lines[3].line_code, '4');
}

TEST(Markup, ColourCodesUseTheTablesAlphabet) {
    EXPECT_EQ(colour_code(1), '1');
    EXPECT_EQ(colour_code(9), '9');
    EXPECT_EQ(colour_code(10), 'A');
    // Letters carry on after 9: 31 is 21 past 10, and 'A' + 21 is 'V'.
    EXPECT_EQ(colour_code(31), 'V');
    PageLineData out;
    Diagnostic d;
    ASSERT_TRUE(convert_markup_line("{c31:x}{c10:y}{c22 s2:z}", {}, "t", 1, out, d)) << d.message;
    EXPECT_EQ(out.colours.substr(0, 3), "VAM");
    EXPECT_EQ(out.styles.substr(0, 3), "112");
}

TEST(Markup, RefusesColourZeroAndLineCodeTwice) {
    PageLineData out;
    Diagnostic d;
    EXPECT_FALSE(convert_markup_line("{c0:x}", {}, "t", 7, out, d));
    EXPECT_NE(d.message.find("colour '0' outside 1..31"), std::string::npos);
    EXPECT_EQ(d.line, 7);
    EXPECT_FALSE(convert_markup_line("{=1}{=2}x", {}, "t", 1, out, d));
    EXPECT_NE(d.message.find("twice"), std::string::npos);
    // "<END>" is the text of the closing line that the conversion adds itself, so a source line
    // may not spell it.
    EXPECT_FALSE(convert_markup_line("<END>", {}, "t", 1, out, d));
    EXPECT_FALSE(convert_markup_line("{c5 x}", {}, "t", 1, out, d));
    EXPECT_NE(d.message.find("unknown markup"), std::string::npos);
}

TEST(Markup, UnknownVariablesAndDirectivesAreErrors) {
    PageContext context;
    context.variable = [](std::string_view name, std::string& value) {
        if (name != "known") return false;
        value = "Varnholt";
        return true;
    };
    // A directive hands back markup, not finished text: its lines are converted in turn, which is
    // how "{c13:two}" ends up with colour D.
    context.directive = [](std::string_view d, std::vector<std::string>& lines, std::string& e) {
        if (d == "two") {
            lines = {"one", "{c13:two}"};
            return true;
        }
        if (d == "bad") {
            lines = {"{c40:oops}"};
            return true;
        }
        e = "unknown directive";
        return false;
    };
    ConvertedPage ok = convert_page_source("p.txt", "a {$known} b\n{@two}\n", context);
    ASSERT_TRUE(ok.errors.empty()) << format_diagnostic(ok.errors[0]);
    // One line from the text, two from the directive, then "<END>".
    ASSERT_EQ(ok.line_count(), 4);
    EXPECT_EQ(ok.lines[1].text, "a Varnholt b");
    EXPECT_EQ(ok.lines[3].colours[0], 'D');

    ConvertedPage bad = convert_page_source("p.txt", "x\n{$nope}\n{@what}\n{@bad}\n", context);
    // Conversion goes on past a bad line, so one run reports all three.
    ASSERT_EQ(bad.errors.size(), 3u);
    EXPECT_EQ(bad.errors[0].line, 2);
    EXPECT_NE(bad.errors[0].message.find("unknown variable"), std::string::npos);
    EXPECT_EQ(bad.errors[1].line, 3);
    // The bad colour sits in a line the directive produced; the error names the directive's own
    // source line, 4.
    EXPECT_EQ(bad.errors[2].line, 4);
    EXPECT_NE(bad.errors[2].message.find("colour '40'"), std::string::npos);
}

TEST(Markup, TrailingSpacesAreDroppedAndCrLfIsRead) {
    // Spaces inside a colour run count as trailing too, so the second line comes out empty.
    ConvertedPage page = convert_page_source("p.txt", "text   \r\n{c5:  }\r\n", {});
    ASSERT_TRUE(page.errors.empty());
    EXPECT_EQ(page.lines[1].text, "text");
    EXPECT_EQ(page.lines[2].text, "");
}

TEST(CppLiteral, EscapesHighBytesAsThreeDigitOctal) {
    EXPECT_EQ(cpp_string_literal("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // Byte 0xDB followed by a digit must not merge with it.
    EXPECT_EQ(cpp_string_literal("\xDB"
                                 "1"),
              "\"\\3331\"");
    EXPECT_EQ(cpp_string_literal("\x80"), "\"\\200\"");
}

}  // namespace

}  // namespace pages
