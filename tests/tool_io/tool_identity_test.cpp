// Every asset tool, given an output that is one of its own inputs, refuses
// before writing anything. The output is a hard link to the input under
// another name, so only the file's identity (device and inode) can tell.
#include <gtest/gtest.h>

#include "tool_test_files.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tool_test::contents;
using tool_test::q;

// The folder paths all lie under dir, and so does out/ where the tools write, so one remove_all of
// dir clears everything. Sharing one folder also keeps copies and outputs on one file system,
// which a hard link needs.
struct Scratch {
    fs::path dir;  // copies of the sources, so a failing tool cannot hurt the real ones
    fs::path xm, sid, pages, world, art;
};

// The process id in the name keeps test processes running at the same time apart, and a leftover
// folder of the same name is removed first. The filesystem calls here throw on failure, so a
// source that cannot be copied fails the test instead of leaving a case without its input.
Scratch make_scratch() {
    Scratch s;
    s.dir = fs::temp_directory_path() / ("tool_identity_" + std::to_string(::getpid()));
    fs::remove_all(s.dir);
    const fs::path assets = VELDRANE_ASSETS;
    const auto copy = [&](const fs::path& from, const std::string& name) {
        fs::copy(from, s.dir / name, fs::copy_options::recursive);
        return s.dir / name;
    };
    // Must come before the first copy: fs::copy does not create the missing parents of its target.
    fs::create_directories(s.dir);
    s.xm = copy(assets / "music" / "xm", "xm");
    s.sid = copy(assets / "music" / "sid", "sid");
    copy(assets / "music" / "credits.txt", "credits.txt");
    copy(assets / "music" / "facts.txt", "facts.txt");
    copy(VELDRANE_SID_PLAYER, "player.asm");
    s.pages = copy(assets / "pages", "pages");
    s.world = copy(assets / "world", "world");
    s.art = s.dir / "art";
    fs::create_directories(s.art);
    // Only the five text sources are copied, the same names art_sources lists in art_build.cpp, so
    // generated files kept in the real art folder stay out of the scratch one.
    for (const char* name : {"reader_font.txt", "intro_font.txt", "mini_font.txt", "label_font.txt", "skins.txt"})
        fs::copy(assets / "art" / name, s.art / name);
    fs::create_directories(s.dir / "out");
    return s;
}

// One run of a tool whose output `out` is a second name of `input`.
struct Case {
    const char* tool;
    const char* input;  // relative to the scratch folder
    std::string (*command)(const Scratch&, const fs::path& out);
    // Must be the exact name the tool picks itself when its command passes only a folder, as
    // make_art and sidrender do; otherwise the tool would never meet the link.
    const char* out_name;  // the name the tool writes under, in out/
};

std::string xmt2xm(const Scratch& s, const fs::path& out) {
    return q(XMT2XM) + " " + q(s.xm / "song1.xmt") + " " + q(s.dir / "credits.txt") + " " + q(out);
}

// With sid/tune02.txt as the input, out/tune01.sid is a link to the second tune's source, so the
// clash is between one pair's output and the other pair's input.
std::string sidtune(const Scratch& s, const fs::path& out) {
    // Two tunes: the first one's output may be the second one's source.
    return q(SIDTUNE) + " --acme " + q(ACME) + " --player " + q(s.dir / "player.asm") + " --credits " +
           q(s.dir / "credits.txt") + " " + q(s.sid / "tune01.txt") + " " + q(out) + " " + q(s.sid / "tune02.txt") +
           " " + q(s.dir / "out" / "tune02.sid");
}

std::string pages(const Scratch& s, const fs::path& out) {
    return q(PAGES) + " build --pages " + q(s.pages) + " --world " + q(s.world) + " --credits " +
           q(s.dir / "credits.txt") + " --facts " + q(s.dir / "facts.txt") + " --out " + q(out);
}

// Takes a folder, not a file, so the link has to wait there under one of the names generate_art
// produces. The scratch art folder sits beside world, where generate_art looks for issue.txt when
// it is given no issue file.
std::string make_art(const Scratch& s, const fs::path& out) {
    return q(MAKE_ART) + " " + q(s.art) + " " + q(out.parent_path());
}

std::string embed(const Scratch& s, const fs::path& out) {
    return q(EMBED_ASSET) + " asset_song1 " + q(s.xm / "song1.xm") + " " + q(out);
}

std::string sidrender(const Scratch& s, const fs::path& out) {
    return q(SIDRENDER) + " --seconds 1 --wav " + q(out.parent_path()) + " " + q(s.sid / "tune03.sid");
}

std::string facts(const Scratch& s, const fs::path& out) {
    return q(MUSIC_FACTS) + " " + q(s.xm) + " " + q(s.sid) + " " + q(s.dir / "credits.txt") + " " + q(out);
}

TEST(ToolIdentity, NoToolWritesOverAnyOfItsInputs) {
    const Case cases[] = {
        {"xmt2xm", "xm/song1.xmt", xmt2xm, "song1.xm"},
        {"xmt2xm", "credits.txt", xmt2xm, "song1.xm"},
        {"veldrane_sidtune", "player.asm", sidtune, "tune01.sid"},
        {"veldrane_sidtune", "credits.txt", sidtune, "tune01.sid"},
        {"veldrane_sidtune", "sid/tune01.txt", sidtune, "tune01.sid"},
        {"veldrane_sidtune", "sid/tune02.txt", sidtune, "tune01.sid"},
        {"veldrane_pages", "pages/slot01.txt", pages, "issue_pages.cpp"},
        {"veldrane_pages", "pages/slot20.txt", pages, "issue_pages.cpp"},
        {"veldrane_pages", "world/issue.txt", pages, "issue_pages.cpp"},
        {"veldrane_pages", "world/releases.txt", pages, "issue_pages.cpp"},
        {"veldrane_pages", "credits.txt", pages, "issue_pages.cpp"},
        {"veldrane_pages", "facts.txt", pages, "issue_pages.cpp"},
        {"make_art", "art/reader_font.txt", make_art, "font_image.bin"},
        {"make_art", "art/intro_font.txt", make_art, "intro_font.bin"},
        {"make_art", "art/mini_font.txt", make_art, "intro_font_palette.bin"},
        {"make_art", "art/label_font.txt", make_art, "skin_carbon.bin"},
        {"make_art", "art/skins.txt", make_art, "font_palette.bin"},
        {"embed_asset", "xm/song1.xm", embed, "song1.cpp"},
        {"veldrane_sidrender", "sid/tune03.sid", sidrender, "tune03.wav"},
        {"music_facts", "xm/song1.xmt", facts, "facts.txt"},
        {"music_facts", "sid/tune05.txt", facts, "facts.txt"},
        {"music_facts", "credits.txt", facts, "facts.txt"},
    };
    const Scratch s = make_scratch();
    for (const Case& c : cases) {
        const fs::path input = s.dir / c.input;
        const fs::path out = s.dir / "out" / c.out_name;
        // Taken before the tool runs: both names share one inode, so a write through the link
        // would change the input too.
        const std::string before = contents(input);
        // create_hard_link fails if the name is taken, and a tool may have left a file there;
        // removing an absent file is no error.
        fs::remove(out);
        fs::create_hard_link(input, out);
        const fs::path log = s.dir / "stderr.txt";
        // The shell truncates the log at each run, so errors holds this case's messages alone.
        const int status = std::system((c.command(s, out) + " >/dev/null 2>" + q(log)).c_str());
        const std::string errors = contents(log);
        SCOPED_TRACE(std::string(c.tool) + " writing over " + c.input);
        ASSERT_TRUE(WIFEXITED(status));
        // Exactly 1, not just non-zero: a shell reports a command it cannot find as 127 and one
        // killed by a signal as 128 plus the signal number.
        EXPECT_EQ(WEXITSTATUS(status), 1) << errors;
        // The expected text stops before the input's name, so it matches however the tool spells
        // that path.
        EXPECT_NE(errors.find(out.string() + ": cannot write: it is the input "), std::string::npos) << errors;
        EXPECT_EQ(contents(input), before);
        // Unchanged bytes are not enough: a tool that writes a temporary file and renames it over
        // out would leave the input intact but break the link. Both names must still be the same
        // file.
        EXPECT_TRUE(fs::equivalent(input, out));
        fs::remove(out);
    }
    fs::remove_all(s.dir);
}

}  // namespace
