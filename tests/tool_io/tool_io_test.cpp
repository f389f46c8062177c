// The checks every asset tool's sources pass through: a line is text only if
// it is strict UTF-8 without control characters, and a source is read only
// if it is a regular file within its limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "text_codes.h"
#include "tool_io.h"

namespace {

namespace fs = std::filesystem;

TEST(ToolText, RefusesWhatIsNotStrictUtf8TextAtItsOffset) {
    const struct {
        std::string line, problem;
        // A byte offset, not a character count: in the case that starts with a two-byte letter,
        // the bad byte after it is at 2.
        std::size_t at;
    } cases[] = {
        {"plain\ttext \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "", 0},
        {"ends with a carriage return\r", "", 0},
        {"ab\rcd", "control character \\x0D", 2},
        {"a\x7F", "control character \\x7F", 1},
        {std::string("a\0b", 3), "control character \\x00", 1},
        {"\xC3\xA9\xC0\xAF", "invalid UTF-8 (byte \\xC0)", 2},  // overlong '/'
        {"\xE0\x80\xAF", "invalid UTF-8 (byte \\xE0)", 0},      // overlong in three bytes
        {"x\xED\xA0\x80", "invalid UTF-8 (byte \\xED)", 1},     // a surrogate
        {"\xF4\x90\x80\x80", "invalid UTF-8 (byte \\xF4)", 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", "invalid UTF-8 (byte \\xF5)", 0},
        {"ab\xE2\x82", "invalid UTF-8 (byte \\xE2)", 2},  // cut short by the line end
        {"\x80", "invalid UTF-8 (byte \\x80)", 0},        // a continuation byte alone
        {std::string(41, 'x'), "line longer than 40 characters", 0},
    };
    for (const auto& c : cases) {
        // No case expects 99, so a refusal that forgets to set the offset is caught. For an
        // accepted line the offset is not looked at.
        std::size_t at = 99;
        // The limit of 40 is what the line of 41 letters exceeds by one. A carriage return passes
        // as the last byte, so lines from CRLF files are accepted, but one in the middle is
        // refused.
        EXPECT_EQ(tool_io::text_problem(c.line, 40, at), c.problem) << c.line;
        if (!c.problem.empty()) {
            EXPECT_EQ(at, c.at) << c.line;
        }
    }
}

TEST(ToolFiles, ReadsOnlyRegularFilesWithinTheLimit) {
    const fs::path dir = fs::temp_directory_path() / ("tool_io_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the four bytes are in the file
    // before read_file opens it.
    std::ofstream(dir / "four") << "1234";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        fs::path path;
        // The limit is inclusive: four bytes pass with a limit of 4 and are refused with 3.
        std::size_t limit;
        std::string problem;
    } cases[] = {
        {dir / "four", 4, ""},
        {dir / "four", 3, "the file is larger than 3 bytes"},
        {dir, 100, "cannot read the file: not a regular file"},
        {dir / "fifo", 100, "cannot read the file: not a regular file"},  // would block a plain read
        {dir / "absent", 100, "cannot read the file: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string text;
        // An empty return means success, and only then is text compared.
        EXPECT_EQ(tool_io::read_file(c.path.string(), c.limit, text), c.problem) << c.path;
        if (c.problem.empty()) {
            EXPECT_EQ(text, "1234");
        }
    }
    fs::remove_all(dir);
}

TEST(ToolText, QuotesInvisibleAndDirectionCharactersEscaped) {
    const struct {
        std::string word, shown;
    } cases[] = {
        {"plain", "'plain'"},
        {"caf\xC3\xA9 \xE2\x96\x91", "'caf\xC3\xA9 \xE2\x96\x91'"},  // visible characters stay as they are
        {"no\xC2\xA0"
         "break",
         "'no\\u00A0break'"},  // no-break space
        {"zero\xE2\x80\x8B"
         "width",
         "'zero\\u200Bwidth'"},                       // zero-width space
        {"\xE2\x80\xAEtxt.exe", "'\\u202Etxt.exe'"},  // right-to-left override
        {"\xEF\xBB\xBFtitle", "'\\uFEFFtitle'"},      // byte order mark
        {"a\xE2\x81\xA6"
         "b\xE2\x81\xA9",
         "'a\\u2066b\\u2069'"},  // isolates
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool_io::quoted(c.word), c.shown) << c.word;
        // The expected answer comes from the shown form, so has_invisible and quoted must agree on
        // which characters need an escape.
        EXPECT_EQ(tool_io::has_invisible(c.word), c.shown.find("\\u") != std::string::npos) << c.word;
    }
}

TEST(ToolText, Cp437AndUtf8RoundTrip) {
    // Starts at 32, leaving the control range out. For example, byte 0x82 is U+00E9, encoded as C3
    // A9, so utf8_length must give 2 and utf8_decode must return U+00E9. The last check also
    // proves that cp437_shown gives each of these 224 bytes a form of its own, since two bytes
    // sharing one could not both map back.
    for (int b = 32; b < 256; ++b) {
        const char32_t u = tool_io::cp437_to_unicode(static_cast<unsigned char>(b));
        const std::string bytes = tool_io::utf8_encode(u);
        ASSERT_EQ(tool_io::utf8_length(bytes, 0), bytes.size()) << b;
        EXPECT_EQ(tool_io::utf8_decode(bytes, 0), u) << b;
        EXPECT_EQ(tool_io::cp437_byte_for(tool_io::cp437_shown(static_cast<unsigned char>(b))), b) << b;
    }
    // Code page 437 has no character above U+FFFF, so the loop never reaches the four-byte form.
    // Here 0x1F600 splits into the bit groups 000, 011111, 011000 and 000000, giving F0 9F 98 80.
    EXPECT_EQ(tool_io::utf8_encode(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(tool_io::utf8_decode("\xF0\x9F\x98\x80", 0), char32_t{0x1F600});
}

TEST(ToolFiles, AWriteThatFailsSaysTheRealReason) {
    // /sys refuses new files even to root; the check that the temporary
    // name is free used to overwrite errno with "No such file or directory".
    if (!fs::is_directory("/sys/kernel")) GTEST_SKIP() << "no sysfs here";
    try {
        tool_io::write_file("/sys/veldrane_probe.bin", "x");
        FAIL() << "the write succeeded";
    } catch (const std::runtime_error& e) {
        // The whole message is compared: the path, the action and the system's text for the errno
        // of the failed write. An exception of another type is not caught here and fails the test
        // as well.
        EXPECT_EQ(std::string(e.what()), "/sys/veldrane_probe.bin: cannot write: Permission denied");
    }
}

TEST(ToolFiles, AnOutputThatIsAnInputIsFoundByIdentityNotName) {
    const fs::path dir = fs::temp_directory_path() / ("tool_io_clash_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The folder sub has to exist, or the path through "sub/.." would not resolve to source.
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "source") << "x";
    std::ofstream(dir / "other") << "y";
    fs::create_hard_link(dir / "source", dir / "hard");
    fs::create_symlink(dir / "source", dir / "soft");
    const std::string source = (dir / "source").string();
    const struct {
        fs::path output;
        bool clash;
    } cases[] = {
        {dir / "source", true}, {dir / "sub" / ".." / "source", true},  // another spelling
        {dir / "hard", true},   {dir / "soft", true},
        {dir / "other", false}, {dir / "absent", false},
    };
    for (const auto& c : cases) {
        // The first input, other2, does not exist, so a missing input must neither match nor end
        // the search before source is reached. An absent output clashes with nothing.
        const std::string clash = tool_io::input_clash(c.output.string(), {(dir / "other2").string(), source});
        // The message repeats the output as the caller spelled it, "sub/.." included, and names
        // the input as it stands in the list, not a resolved path.
        EXPECT_EQ(clash, c.clash ? c.output.string() + ": cannot write: it is the input " + source : "") << c.output;
    }
    fs::remove_all(dir);
}

}  // namespace
