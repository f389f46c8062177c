// The page tool's command line as the build runs it: the output is written
// whole or not at all, only over a regular file, and a folder that cannot be
// made is a message, not an abort. The writers' commands answer in the same
// form.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "cover.h"

namespace {

namespace fs = std::filesystem;

// Runs the page tool as a child process through the shell and judges it by its exit code, its
// messages and what it leaves on disk. run_tool takes any arguments and keeps both streams, while
// build_to assembles a full build command around a target path and keeps only the error stream;
// both hand back a ToolRun. Tests that write files either put the process id in the name or start
// from an emptied scratch folder, and then compare the folder's names with the exact set expected.
// One test calls the library's credit_piece directly instead.
struct ToolRun {
    int exit_code = -1;  // -1: did not exit normally (a signal, an abort)
    std::string errors;
    std::string output;
};

// A file that cannot be opened gives an empty string, so a missing file and an empty one look the
// same to the caller.
std::string read_whole(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tool with these arguments (shell words), its output and errors kept.
ToolRun run_tool(const std::string& arguments) {
    // The process id keeps test processes that run side by side apart; within one process the
    // tests run one after another and can reuse the name.
    const fs::path base = fs::temp_directory_path() / ("pages_cli_run_" + std::to_string(::getpid()));
    // The paths built here are quoted, but the arguments go in as they are: the shell splits them,
    // so callers must quote each path they pass.
    const std::string command = std::string("'") + PAGES_TOOL + "' " + arguments + " >'" + base.string() + ".out' 2>'" +
                                base.string() + ".err'";
    const int status = std::system(command.c_str());
    ToolRun run;
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.output = read_whole(base.string() + ".out");
    run.errors = read_whole(base.string() + ".err");
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return run;
}

// Standard output is not redirected here, so `output` stays empty in the result. Passing another
// pages folder is how a test makes the build fail while the world, credits and facts stay the real
// ones.
ToolRun build_to(const std::string& out, const std::string& pages = PAGES_ASSETS "/pages") {
    // One log per test process: CTest runs these tests at the same time.
    const fs::path log = fs::temp_directory_path() / ("pages_cli_stderr_" + std::to_string(::getpid()) + ".txt");
    const std::string command = std::string("'") + PAGES_TOOL + "' build --pages '" + pages +
                                "' --world '" PAGES_ASSETS "/world' --credits '" PAGES_ASSETS
                                "/music/credits.txt' --facts '" PAGES_ASSETS "/music/facts.txt' --out '" +
                                out + "' 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    run.errors = s.str();
    fs::remove(log);
    return run;
}

// The names in a folder: a temporary left behind shows up here.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The folder is emptied first because names_in would count files left by an earlier run that
// failed. The name carries no process id, so each test needs a name of its own.
fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("pages_cli_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(PageToolOutput, ABuildWritesTheWholeFileAndNoTemporary) {
    const fs::path dir = scratch("good");
    const ToolRun run = build_to((dir / "issue_pages.cpp").string());
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    // A floor rather than an exact size: it catches an empty or cut-off file but lets the pages
    // change.
    EXPECT_GT(fs::file_size(dir / "issue_pages.cpp"), 100000u);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"issue_pages.cpp"});
    fs::remove_all(dir);
}

TEST(PageToolOutput, AFailedBuildLeavesTheTargetAsItWasAndNoTemporary) {
    const fs::path dir = scratch("failed");
    // The unnamed stream is closed at the end of this statement, so the old content is on disk
    // before the tool starts.
    std::ofstream(dir / "issue_pages.cpp") << "the last good build";
    // The folder no_pages is never made, so the build fails at its first page with the target
    // already in place.
    const ToolRun run = build_to((dir / "issue_pages.cpp").string(), (dir / "no_pages").string());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("no_pages/slot01.txt:1:1: cannot read the file"), std::string::npos) << run.errors;
    std::ifstream in(dir / "issue_pages.cpp");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the last good build");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"issue_pages.cpp"});
    fs::remove_all(dir);
}

TEST(PageToolOutput, RefusesTargetsThatAreNotRegularFilesAndFoldersItCannotMake) {
    // A device node: never written to, never renamed over.
    ToolRun run = build_to("/dev/full");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("/dev/full: cannot write: not a regular file"), std::string::npos) << run.errors;
    // A rename over the node would have left a regular file under this name.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // rfind from position 0 can only match at the start, so this rejects names that begin with
    // "full.", the form a temporary beside the target would have.
    for (const std::string& name : names_in("/dev")) EXPECT_NE(name.rfind("full.", 0), 0u) << name;

    // A folder in the way of the target, and a folder under a regular file.
    const fs::path dir = scratch("refused");
    // The target's own name is taken by a folder here, so the path exists but cannot be written as
    // a file.
    fs::create_directories(dir / "issue_pages.cpp");
    run = build_to((dir / "issue_pages.cpp").string());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("issue_pages.cpp: cannot write: not a regular file"), std::string::npos) << run.errors;
    // A regular file cannot hold a subfolder, so making plain/sub must fail.
    std::ofstream(dir / "plain") << "x";
    run = build_to((dir / "plain" / "sub" / "issue_pages.cpp").string());
    EXPECT_EQ(run.exit_code, 1) << "an abort exits by a signal, not with 1";
    EXPECT_NE(run.errors.find("cannot make the folder"), std::string::npos) << run.errors;
    // The two entries are the folder issue_pages.cpp and the file plain; a third would be
    // something the refused builds left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}

// `vars` names an unknown variable as every other message does, the usage
// line lists every command, and a wrong command line gets it.
TEST(PageToolCommands, AnswerWithTheToolsNameAndTheirUsage) {
    const std::string world = "--world '" PAGES_ASSETS "/world' --credits '" PAGES_ASSETS
                              "/music/credits.txt' --facts '" PAGES_ASSETS "/music/facts.txt'";
    ToolRun run = run_tool("vars " + world + " issue.number issue.numbr");
    EXPECT_EQ(run.exit_code, 1);
    // The known variable is still printed although the next one fails, and the exit code is 1;
    // code 2 is kept for wrong command lines.
    EXPECT_EQ(run.output, "issue.number\t41\n");
    EXPECT_EQ(run.errors, "veldrane_pages: unknown variable 'issue.numbr' (assets/pages/FORMAT.md lists them)\n");

    // These cover no command, an unknown command, commands without their options, and a build that
    // has its world but neither --pages nor --out.
    const std::string wrongs[] = {"", "list " + world, "vars", "check", "charts", "build " + world};
    for (const std::string& wrong : wrongs) {
        run = run_tool(wrong);
        EXPECT_EQ(run.exit_code, 2) << wrong;
        // The usage must open the error text, with no other message before it.
        EXPECT_EQ(run.errors.rfind("usage: veldrane_pages build ", 0), 0u) << wrong << ": " << run.errors;
        for (const char* command : {"check", "show", "charts", "vars"})
            EXPECT_NE(run.errors.find(std::string("veldrane_pages ") + command + " --"), std::string::npos) << command;
    }
}

TEST(CreditPiece, NameFramedAndCentredWithTheOddSpaceToTheRight) {
    using pages::credit_piece;
    // The result is always 26 characters, the leading "a" and 25 cells. QUARRELINE with its two
    // stars takes 12, which leaves 13 spaces: 6 on the left and 7 on the right. ABC leaves 20,
    // split evenly.
    EXPECT_EQ(credit_piece("QUARRELINE"), "a      *QUARRELINE*       ");
    EXPECT_EQ(credit_piece("AB"), "a          *AB*           ");
    EXPECT_EQ(credit_piece("ABC"), "a          *ABC*          ");
    EXPECT_EQ(credit_piece("ABC").size(), 26u);
}

// The cover's limits, each refused with its file, line and the limit it breaks;
// issue 41's own cover passes and gives the program its opening page.
TEST(Cli, CoverPastItsLimitsIsRefusedByName) {
    const std::string cover = read_whole(PAGES_ASSETS "/cover.txt");
    const std::string credits = std::string(" --credits '") + PAGES_ASSETS "/music/credits.txt'";
    const fs::path out = fs::temp_directory_path() / ("pages_cli_cover_" + std::to_string(::getpid()) + ".cpp");
    // The unchanged cover must pass first; otherwise the refusals below could come from something
    // other than the edit under test.
    const ToolRun good =
        run_tool("cover --cover '" PAGES_ASSETS "/cover.txt'" + credits + " --out '" + out.string() + "'");
    EXPECT_EQ(good.exit_code, 0) << good.errors;
    EXPECT_NE(read_whole(out).find("    11,\n"), std::string::npos) << "the opening slot";
    // Each case edits the first place where `from` occurs. Most repeat `from` at the end of `to`,
    // which inserts a new entry in front of the old one and keeps it; the `opening` and
    // `scroll.14` cases replace the value itself.
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"menu.20 = ", "menu.10 = \"1 > Help\"\nmenu.20 = ", "entries 10 and 12 (HELP and RULES)"},
        {"menu.20 = ", "menu.12 = \"0 > Rules\"\nmenu.20 = ", "entries 10 and 12 (HELP and RULES)"},
        {"menu.20 = ", "menu.21 = \"1 > Switch\"\nmenu.20 = ", "21 is the menu-switch cell"},
        {"menu.20 = ", "menu.22 = \"1 > More\"\nmenu.20 = ", "the menu has entries 1..21"},
        {"opening = \"11\"", "opening = \"3\"", "an enabled entry of the articles menu"},
        {"opening = \"11\"", "opening = \"17\"", "an enabled entry of the articles menu"},
        {"intro.9 = ", "intro.10 = \"x\"\nintro.9 = ", "nine info lines"},
        {"editor = ", "editr = \"x\"\neditor = ", "unknown key 'editr'"},
        {"scroll.18 = ", "scroll.20 = \"x\"\nscroll.18 = ", "without a gap"},
        {"scroll.14 = \"{credit QUARRELINE}\"", "scroll.14 = \"{credits QUARRELINE}\"", "unknown 'credits QUARRELINE'"},
        {"display.title = \"", "display.title = \"\xe2\x82\xac", "not one of code page 437's"},
    };
    const fs::path bad = fs::temp_directory_path() / ("pages_cli_cover_" + std::to_string(::getpid()) + ".txt");
    for (const Case& c : cases) {
        std::string text = cover;
        const std::size_t at = text.find(c.from);
        // If the cover no longer holds the text to edit, the test stops here, since replace throws
        // when given npos as its position.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        // Binary mode writes the bytes as they are, among them the three UTF-8 bytes of the euro
        // sign in the last case.
        std::ofstream(bad, std::ios::binary) << text;
        const ToolRun run =
            run_tool("cover --cover '" + bad.string() + "'" + credits + " --out '" + out.string() + "'");
        EXPECT_EQ(run.exit_code, 1) << c.to;
        EXPECT_NE(run.errors.find(bad.string() + ":"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.to << ": " << run.errors;
    }
    fs::remove(bad);
    fs::remove(out);
}

}  // namespace
