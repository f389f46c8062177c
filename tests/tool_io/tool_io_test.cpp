// The checks every asset tool's sources pass through: a line is text only if
// it is strict UTF-8 without control characters, and a source is read only
// if it is a regular file within its limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tool_io.h"

namespace {

namespace fs = std::filesystem;

TEST(ToolText, RefusesWhatIsNotStrictUtf8TextAtItsOffset) {
    const struct {
        std::string line, problem;
        std::size_t at;
    } cases[] = {
        {"plain\ttext \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "", 0},
        {"ends with a carriage return\r", "", 0},
        {"ab\rcd", "control character \\x0D", 2},
        {"a\x7F", "control character \\x7F", 1},
        {std::string("a\0b", 3), "control character \\x00", 1},
        {"\xC3\xA9\xC0\xAF", "invalid UTF-8", 2},  // overlong '/'
        {"\xE0\x80\xAF", "invalid UTF-8", 0},      // overlong in three bytes
        {"x\xED\xA0\x80", "invalid UTF-8", 1},     // a surrogate
        {"\xF4\x90\x80\x80", "invalid UTF-8", 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", "invalid UTF-8", 0},
        {"ab\xE2\x82", "invalid UTF-8", 2},  // cut short by the line end
        {"\x80", "invalid UTF-8", 0},        // a continuation byte alone
        {std::string(41, 'x'), "line longer than 40 characters", 0},
    };
    for (const auto& c : cases) {
        std::size_t at = 99;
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
    std::ofstream(dir / "four") << "1234";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        fs::path path;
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
        EXPECT_EQ(tool_io::read_file(c.path.string(), c.limit, text), c.problem) << c.path;
        if (c.problem.empty()) {
            EXPECT_EQ(text, "1234");
        }
    }
    fs::remove_all(dir);
}

}  // namespace
