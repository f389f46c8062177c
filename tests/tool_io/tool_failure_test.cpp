// The asset tools end cleanly however a run fails: a full disk, a read-only
// folder, SIGINT or SIGTERM in the middle of writing leave the old outputs as
// they were and no temporary beside them; the SID tools name the file in
// every message and never abort; music_facts finds a missing output folder
// before it renders. A full or read-only disk is a small tmpfs mounted in a
// private mount namespace (unshare); a tool is made slow by strace delaying
// each of its writes, so a signal can land while its temporaries exist.
#include <gtest/gtest.h>

#include "tool_test_files.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tool_test::contents;
using tool_test::q;

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("tool_failure_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    return dir;
}

// The files in a folder, each with its size and a hash of its bytes.
std::map<std::string, std::string> folder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string bytes = contents(e.path());
        files[e.path().filename().string()] =
            std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

const char* const ART_FILES[] = {"font_image.bin",         "font_palette.bin",     "font_sheet.png",  "intro_font.bin",
                                 "intro_font_palette.bin", "intro_font_sheet.png", "skin_carbon.bin", "skin_carbon.png",
                                 "skin_grunge.bin",        "skin_grunge.png"};

// An earlier run's art in `out`, each file's bytes unlike what make_art makes.
std::map<std::string, std::string> old_art(const fs::path& out) {
    for (const char* name : ART_FILES) std::ofstream(out / name) << "old " << name << "\n";
    return folder(out);
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "unshare -m" as root, "unshare -rm" (a user namespace) otherwise; "" when
// neither may mount here.
std::string private_mounts() {
    for (const char* way : {"unshare -m", "unshare -rm"})
        if (shell(std::string(way) + " sh -c 'd=$(mktemp -d) && mount -t tmpfs tmpfs \"$d\" && umount \"$d\"; r=$?; "
                                     "rmdir \"$d\"; exit $r' >/dev/null 2>&1") == 0)
            return way;
    return "";
}

// How a run ended and what it left in its output folder.
struct Outcome {
    int status = -1;
    std::string err;
    std::map<std::string, std::string> left;
};

// make_art run into DIR/out inside a private mount namespace, where out/ is
// a small tmpfs holding a copy of what out/ held before, after `after_mount`
// (a shell command and "&&", or nothing). The tmpfs is seen only inside, so
// what is left in it is copied out to DIR/left.
Outcome make_art_on_tmpfs(const std::string& unshare, const fs::path& dir, const std::string& size,
                          const std::string& after_mount) {
    const fs::path out = dir / "out", keep = dir / "old", left = dir / "left";
    fs::create_directories(keep);
    fs::create_directories(left);
    for (const auto& e : fs::directory_iterator(out)) fs::copy_file(e.path(), keep / e.path().filename());
    const std::string script = "mount -t tmpfs -o size=" + size + " tmpfs " + q(out) + " && cp " + q(keep) + "/* " +
                               q(out) + "/ && " + after_mount + q(MAKE_ART) + " " + q(VELDRANE_ASSETS "/art") + " " +
                               q(out) + " 2>" + q(dir / "err.txt") + "; echo $? >" + q(dir / "status.txt") +
                               "; cp -a " + q(out) + "/. " + q(left) + "/";
    EXPECT_EQ(shell(unshare + " sh -c " + q(script)), 0) << script;
    Outcome o;
    o.status = std::atoi(contents(dir / "status.txt").c_str());
    o.err = contents(dir / "err.txt");
    o.left = folder(left);
    return o;
}

TEST(ToolFailure, AFullOrReadOnlyDiskLeavesTheOldOutputsAndNoTemporary) {
    const std::string unshare = private_mounts();
    if (unshare.empty()) GTEST_SKIP() << "no private mount namespace here to mount a small tmpfs in";
    const struct {
        const char* fault;
        const char* size;
        const char* after_mount;  // a shell command and "&&", or nothing
        const char* reason;
    } cases[] = {
        // The new art is about 1.2 MB: it runs out of room part way.
        {"full", "600k", "", "No space left on device"},
        {"read-only", "4m", "mount -o remount,ro tmpfs ", "Read-only file system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const fs::path dir = scratch(std::string("art_") + c.fault);
        const std::map<std::string, std::string> old = old_art(dir / "out");
        std::string after = c.after_mount;
        if (!after.empty()) after += q(dir / "out") + " && ";
        const Outcome o = make_art_on_tmpfs(unshare, dir, c.size, after);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << o.err;
        EXPECT_EQ(o.left, old) << "every old file as it was, nothing beside them";
        fs::remove_all(dir);
    }
}

// Runs `argv` under strace, which holds each of its writes for a fifth of a
// second; once a temporary shows in `out`, sends `sig` to the tool itself.
// Returns the tool's wait status as strace passes it on.
int interrupted(const std::vector<std::string>& argv, const fs::path& out, int sig, const fs::path& err) {
    std::vector<std::string> all = {
        STRACE, "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:delay_enter=200000"};
    all.insert(all.end(), argv.begin(), argv.end());
    const pid_t tracer = ::fork();
    if (tracer == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<char*> args;
        for (std::string& a : all) args.push_back(a.data());
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    auto has_temporary = [&] {
        for (const auto& e : fs::directory_iterator(out))
            if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
        return false;
    };
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!has_temporary() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string children =
        contents("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children");
    const pid_t tool = std::atoi(children.c_str());
    EXPECT_GT(tool, 0) << "the tool under strace";
    if (tool > 0) ::kill(tool, sig);
    int status = 0;
    ::waitpid(tracer, &status, 0);
    return status;
}

bool ended_by(int status, int sig) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == sig) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig);
}

TEST(ToolFailure, ASignalWhileWritingLeavesTheOldOutputsAndNoTemporary) {
    if (std::string(STRACE).empty()) GTEST_SKIP() << "strace is not installed";
    const fs::path assets = VELDRANE_ASSETS;
    const struct {
        const char* tool;
        int sig;
        std::vector<std::string> (*command)(const fs::path& out);
        std::vector<std::string> outputs;  // the files in out/ before the run
    } cases[] = {
        {"make_art",
         SIGINT,
         [](const fs::path& out) {
             return std::vector<std::string>{MAKE_ART, VELDRANE_ASSETS "/art", out.string()};
         },
         {std::begin(ART_FILES), std::end(ART_FILES)}},
        {"make_art",
         SIGTERM,
         [](const fs::path& out) {
             return std::vector<std::string>{MAKE_ART, VELDRANE_ASSETS "/art", out.string()};
         },
         {std::begin(ART_FILES), std::end(ART_FILES)}},
        {"veldrane_pages",
         SIGINT,
         [](const fs::path& out) {
             return std::vector<std::string>{PAGES,       "build",
                                             "--pages",   VELDRANE_ASSETS "/pages",
                                             "--world",   VELDRANE_ASSETS "/world",
                                             "--credits", VELDRANE_ASSETS "/music/credits.txt",
                                             "--facts",   VELDRANE_ASSETS "/music/facts.txt",
                                             "--out",     (out / "p.cpp").string()};
         },
         {"p.cpp"}},
        {"veldrane_sidrender",
         SIGTERM,
         [](const fs::path& out) {
             return std::vector<std::string>{SIDRENDER,
                                             "--seconds",
                                             "2",
                                             "--wav",
                                             out.string(),
                                             VELDRANE_ASSETS "/music/sid/tune01.sid",
                                             VELDRANE_ASSETS "/music/sid/tune02.sid"};
         },
         {"tune01.wav", "tune02.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " and signal " + std::to_string(c.sig));
        const fs::path dir = scratch(c.tool);
        for (const std::string& name : c.outputs) std::ofstream(dir / "out" / name) << "old " << name << "\n";
        const std::map<std::string, std::string> old = folder(dir / "out");
        const int status = interrupted(c.command(dir / "out"), dir / "out", c.sig, dir / "err.txt");
        EXPECT_TRUE(ended_by(status, c.sig)) << "status " << status << ": " << contents(dir / "err.txt");
        EXPECT_EQ(folder(dir / "out"), old) << "every old file as it was, nothing beside them";
        fs::remove_all(dir);
    }
}

// veldrane_sidtune builds every tune before it writes any: a bad second
// source leaves the first tune's file as it was. Stopped by SIGTERM, it leaves
// neither a temporary nor its private work folder (under TMPDIR) behind.
TEST(ToolFailure, SidtuneWritesAllTunesOrNone) {
    if (std::string(ACME).empty()) GTEST_SKIP() << "acme is not installed";
    const fs::path dir = scratch("sidtune");
    const fs::path out = dir / "out", tmp = dir / "tmp", sid = fs::path(VELDRANE_ASSETS) / "music" / "sid";
    fs::create_directories(tmp);
    std::ofstream(dir / "bad.txt") << "title sid.1\nspeed 0\n";
    std::ofstream(out / "tune01.sid") << "old tune01.sid\n";
    std::ofstream(out / "bad.sid") << "old bad.sid\n";
    const std::map<std::string, std::string> old = folder(out);
    const std::vector<std::string> args = {SIDTUNE,
                                           "--acme",
                                           ACME,
                                           "--player",
                                           VELDRANE_SID_PLAYER,
                                           "--credits",
                                           VELDRANE_ASSETS "/music/credits.txt",
                                           (sid / "tune01.txt").string(),
                                           (out / "tune01.sid").string(),
                                           (sid / "tune02.txt").string(),
                                           (out / "bad.sid").string()};
    std::vector<std::string> with_bad = args;
    with_bad[args.size() - 2] = (dir / "bad.txt").string();  // the second tune's source
    std::string command = "TMPDIR=" + q(tmp);
    for (const std::string& a : with_bad) command += " " + q(a);
    EXPECT_EQ(shell(command + " >/dev/null 2>" + q(dir / "err.txt")), 1);
    EXPECT_NE(contents(dir / "err.txt").find("bad.txt:"), std::string::npos) << contents(dir / "err.txt");
    EXPECT_EQ(folder(out), old);
    EXPECT_TRUE(fs::is_empty(tmp)) << "the work folder is removed";

    if (!std::string(STRACE).empty()) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        const int status = interrupted(args, out, SIGTERM, dir / "err.txt");
        ::unsetenv("TMPDIR");
        EXPECT_TRUE(ended_by(status, SIGTERM)) << "status " << status << ": " << contents(dir / "err.txt");
        EXPECT_EQ(folder(out), old);
        EXPECT_TRUE(fs::is_empty(tmp)) << "the work folder is removed";
    }
    fs::remove_all(dir);
}

TEST(ToolFailure, SidToolsNameTheFileInEveryMessageAndNeverAbort) {
    const fs::path dir = scratch("sid_messages");
    const fs::path text = dir / "notes.sid", short_psid = dir / "short.sid";
    std::ofstream(text) << "not a tune\n";
    std::ofstream(short_psid) << "PSID";
    const std::string missing = (dir / "missing.sid").string();
    const struct {
        std::string command, message;
    } cases[] = {
        {q(SIDDUMP) + " " + missing,
         "veldrane_siddump: " + missing + ":1:1: cannot read the file: No such file or directory\n"},
        {q(SIDDUMP) + " " + q(dir),
         "veldrane_siddump: " + dir.string() + ":1:1: cannot read the file: not a regular file\n"},
        {q(SIDDUMP) + " " + q(text), "veldrane_siddump: " + text.string() + ": not a PSID v2 file\n"},
        {q(SIDDUMP) + " " + q(short_psid), "veldrane_siddump: " + short_psid.string() + ": not a PSID v2 file\n"},
        {q(SIDRENDER) + " --seconds 1 " + missing,
         "veldrane_sidrender: " + missing + ":1:1: cannot read the file: No such file or directory\n"},
        {q(SIDRENDER) + " --seconds 1 " + q(VELDRANE_ASSETS "/music/sid/tune01.sid") + " " + q(text),
         "veldrane_sidrender: " + text.string() + ": sidtune: SIDTUNE ERROR: Could not determine file format\n"},
    };
    for (const auto& c : cases) {
        const int status = std::system((c.command + " >/dev/null 2>" + q(dir / "err.txt")).c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.command;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.command;
        EXPECT_EQ(contents(dir / "err.txt"), c.message);
    }
    fs::remove_all(dir);
}

TEST(ToolFailure, MusicFactsFindsAMissingOutputFolderBeforeItRenders) {
    const fs::path dir = scratch("facts");
    const fs::path out = dir / "gone" / "facts.txt";
    const fs::path music = fs::path(VELDRANE_ASSETS) / "music";
    const auto started = std::chrono::steady_clock::now();
    const int status = std::system((q(MUSIC_FACTS) + " " + q(music / "xm") + " " + q(music / "sid") + " " +
                                    q(music / "credits.txt") + " " + q(out) + " 2>" + q(dir / "err.txt"))
                                       .c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(contents(dir / "err.txt"),
              "music_facts: " + out.string() + ": cannot write: no folder " + (dir / "gone").string() + "\n");
    EXPECT_LT(seconds, 5.0) << "the renders take tens of seconds: none may start";
    fs::remove_all(dir);
}

}  // namespace
