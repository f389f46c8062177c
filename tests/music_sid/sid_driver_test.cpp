// The tune compiler and the 6502 driver together: a small tune assembled with
// acme and stepped tick by tick on the bare 6502, and the compiler's errors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "sid_test_support.h"

namespace sid {
namespace {

// At speed 3 a row lasts three ticks, so each /2 note of pattern p takes 6 ticks and a whole pass
// 12. In the first song that puts the intro on ticks 0 to 11 and the first loop pass, under t+12,
// on 12 to 23. The tick numbers in the tests below depend on these lengths. The second song opens
// on c4 instead of a4, which tells the two apart.
const char* tiny_tune = R"(
title sid.1
load $2000
filter sweep lp res 8 cut $40 speed +4 limit $50
inst plain
  adsr 0a00
  wave 21:+0 stop
inst octave
  adsr 09a0
  route
  wave 41:+0 41:+12 loop 0
pattern p
  @plain /2 a4 @octave a4
pattern q
  @plain /4 r
pattern low
  @plain /4 c4
song speed 3 filter sweep
  v1 p t+12 | p
  v2 q | q
  v3 q | q
song speed 3
  v1 low
  v2 q
  v3 q
)";

// Notes count semitones with a4 at 57; the SID value is Hz * 2^24 / 985248, the PAL clock. For a4
// that is 7492.504, rounded to 7493. Each note is rounded by itself, so a5 is 14985 and not twice
// 7493.
int freq_of(int note) {
    return static_cast<int>(std::lround(440.0 * std::pow(2.0, (note - 57) / 12.0) * 16777216.0 / 985248.0));
}

// SID registers as they stand after one play call. The first four belong to voice 1; cutoff is
// $d416 alone, the upper eight bits of the filter cutoff.
struct Tick {
    int freq, control, ad, sr, cutoff, routing, mode;
};

struct TinyRun {
    BareTune bare;
    std::vector<Tick> ticks;
};

// The process id in the directory name keeps test processes running at the same time apart. The
// title key sid.1 in the source is looked up in the small credits map given here.
std::vector<uint8_t> build_tiny(const std::string& source) {
    TuneBuild how;
    how.acme = VELDRANE_ACME;
    how.player_asm = VELDRANE_SID_PLAYER;
    auto dir = std::filesystem::temp_directory_path() / ("veldrane_sid_tiny_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    how.work_dir = dir.string();
    auto psid = build_tune(how, source, "tiny", {{"sid.1", "Tiny"}, {"composer", "A"}, {"composer_handle", "B"}}).psid;
    std::filesystem::remove_all(dir);
    return psid;
}

void run_ticks(TinyRun& r, const std::vector<uint8_t>& psid, uint8_t song, int count) {
    load_bare(r.bare, psid);
    ASSERT_TRUE(run_bare(r.bare, r.bare.header.init, song, false));
    const auto& m = r.bare.cpu.mem;
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(run_bare(r.bare, r.bare.header.play, 0, false));
        r.ticks.push_back(
            {m[0xd400] | m[0xd401] << 8, m[0xd404], m[0xd405], m[0xd406], m[0xd416], m[0xd417], m[0xd418]});
    }
}

class TinyTune : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test sees an empty psid.
        if (std::string(VELDRANE_ACME).empty()) GTEST_SKIP() << "acme is not installed; cannot assemble the driver";
        psid = build_tiny(tiny_tune);
    }
    std::vector<uint8_t> psid;
};

TEST_F(TinyTune, NotesArpeggioHardRestartAndLoopTransposition) {
    TinyRun r;
    run_ticks(r, psid, 0, 30);
    const int a4 = freq_of(57), a5 = freq_of(69), a6 = freq_of(81);
    // Row 0-1: a4 on the saw, gate off with a zero envelope on the last tick.
    for (int t = 0; t < 5; ++t) EXPECT_EQ(r.ticks[t].control, 0x21) << t;
    EXPECT_EQ(r.ticks[0].freq, a4);
    EXPECT_EQ(r.ticks[0].ad, 0x0a);
    // The note's sixth and last tick: $20 is still the sawtooth, with the gate bit cleared.
    EXPECT_EQ(r.ticks[5].control, 0x20);
    EXPECT_EQ(r.ticks[5].ad, 0);
    EXPECT_EQ(r.ticks[5].sr, 0);
    // Row 2-3: the octave arpeggio, one step per tick, on its own envelope.
    EXPECT_EQ(r.ticks[6].ad, 0x09);
    EXPECT_EQ(r.ticks[6].sr, 0xa0);
    int expect[] = {a4, a5, a4, a5, a4};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(r.ticks[6 + t].freq, expect[t]) << t;
    // The loop plays the pattern an octave up, on every pass.
    EXPECT_EQ(r.ticks[12].freq, a5);
    EXPECT_EQ(r.ticks[12].control, 0x21);
    // The octave instrument enters at 12 + 6 = 18, so tick 19 is its +12 step on top of the loop's
    // +12.
    EXPECT_EQ(r.ticks[19].freq, a6);
    // The second loop pass starts here. Still a5, so the transposition does not add up from pass
    // to pass.
    EXPECT_EQ(r.ticks[24].freq, a5);
}

TEST_F(TinyTune, FilterSweepsToItsLimitAndRoutesOnlyFilteredInstruments) {
    TinyRun r;
    run_ticks(r, psid, 0, 12);
    // The first play call already adds a step: $40 + 4 = $44. The limit $50 is reached on the
    // fourth tick and then held.
    int cut[] = {0x44, 0x48, 0x4c, 0x50, 0x50, 0x50};
    for (int t = 0; t < 6; ++t) EXPECT_EQ(r.ticks[t].cutoff, cut[t]) << t;
    EXPECT_EQ(r.ticks[0].routing, 0x80);  // resonance 8, voice 1 not routed
    EXPECT_EQ(r.ticks[6].routing, 0x81);  // the octave instrument goes through
    EXPECT_EQ(r.ticks[0].mode, 0x1f);     // low pass, full volume
}

TEST_F(TinyTune, InitSelectsTheSongAndFallsBackToTheFirst) {
    struct Case {
        uint8_t song;
        int note;
    };
    for (Case c : {Case{0, 57}, Case{1, 48}, Case{2, 57}, Case{200, 57}}) {
        TinyRun r;
        run_ticks(r, psid, c.song, 1);
        EXPECT_EQ(r.ticks[0].freq, freq_of(c.note)) << "song " << int(c.song);
    }
}

// What the tune compiler says about a source: "" when it makes a PSID file.
// A file named credits--*.txt stands for the credits instead.
std::string complaint(const std::string& text, const std::string& name) {
    if (name.rfind("credits--", 0) == 0) {
        try {
            music_io::parse_credits(text, "credits.txt");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
    static const music_io::Credits credits =
        music_io::parse_credits(music_io::read_file(VELDRANE_CREDITS), "credits.txt");
    TuneBuild how;
    how.acme = VELDRANE_ACME;
    how.player_asm = VELDRANE_SID_PLAYER;
    const auto dir = std::filesystem::temp_directory_path() / ("veldrane_sid_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    how.work_dir = dir.string();
    std::string message;
    try {
        build_tune(how, text, name, credits);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    std::filesystem::remove_all(dir);
    return message;
}

// Every file in bad_sources/ says on its first line, "# expect: MESSAGE",
// what the compiler must answer.
TEST(TuneCompiler, RefusesEveryBadSourceWithItsPlaceAndReason) {
    if (std::string(VELDRANE_ACME).empty()) GTEST_SKIP() << "acme is not installed";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VELDRANE_SID_BAD_SOURCES)) {
        const std::string text = music_io::read_file(entry.path().string());
        const std::string name = entry.path().filename().string();
        ASSERT_EQ(text.compare(0, 10, "# expect: "), 0) << name;
        // The prefix is 10 characters long; the expected message is the rest of that line, without
        // the newline.
        EXPECT_EQ(complaint(text, name), text.substr(10, text.find('\n') - 10)) << name;
        ++files;
    }
    // Without this an empty directory would pass.
    EXPECT_GT(files, 0);
}

// The player is a source like any other: read through the shared reader
// (never opened when it is a FIFO or a folder), and an assembler error in it
// is placed at its own line.
TEST(TuneCompiler, RefusesABadPlayerWithItsPlace) {
    if (std::string(VELDRANE_ACME).empty()) GTEST_SKIP() << "acme is not installed";
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("veldrane_sid_player_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "folder.asm");
    ASSERT_EQ(::mkfifo((dir / "fifo.asm").c_str(), 0600), 0);
    std::ofstream(dir / "empty.asm") << "\n";
    std::ofstream(dir / "broken.asm") << "init\n  rts\n  lda (\n";
    std::ofstream(dir / "no_play.asm") << "init\n  rts\ninit_irq\n  rts\n";
    const std::string text = "title sid.1\ninst i\n  wave 41:+0\npattern p\n  @i /4 c4\nsong\n  v1 p\n  v2 p\n  v3 p\n";
    const music_io::Credits credits = {{"sid.1", "Tiny"}, {"composer", "A"}, {"composer_handle", "B"}};
    const struct {
        const char* player;
        std::string message;
    } cases[] = {
        {"fifo.asm", ":1:1: cannot read the file: not a regular file"},
        {"folder.asm", ":1:1: cannot read the file: not a regular file"},
        {"empty.asm", ":1:1: the player is empty"},
        {"broken.asm", ":3:1: the assembler refused it: "},
        {"no_play.asm", ":1:1: the player defines no 'play'"},
    };
    for (const auto& c : cases) {
        TuneBuild how;
        how.acme = VELDRANE_ACME;
        how.player_asm = (dir / c.player).string();
        how.work_dir = (dir / "work").string();
        std::string message;
        try {
            build_tune(how, text, "t.txt", credits);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind(how.player_asm + c.message, 0), 0u) << c.player << ": " << message;
    }
    fs::remove_all(dir);
}

// Sources too big to keep as files, made here.
TEST(TuneCompiler, RefusesOversizedSourcesBeforeExpandingThem) {
    const std::string head = "title sid.1\ninst i\n  wave 41:+0\n";
    std::string nested = head + "pattern p\n";
    for (int i = 0; i < 100000; ++i) nested += "  [\n";
    std::string songs = head + "pattern p\n  @i /4 c4\n";
    for (int i = 0; i < 300; ++i) songs += "song\n  v1 p\n  v2 p\n  v3 p\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {nested, "t.txt:21:3: brackets nested deeper than 16"},
        {songs, "t.txt:134:1: more than 32 songs"},
        {head + "# " + std::string(1 << 20, 'x') + "\n", "t.txt:4:1: line longer than 4096 characters"},
    };
    for (const auto& c : cases) EXPECT_EQ(complaint(c.text, "t.txt"), c.message);
}

// A voice's order list is full at 252 patterns and transpositions: the byte
// before them (the start, or the loop mark) and the end's two make 255.
TEST(TuneCompiler, OrderListHoldsItsLimitAndRefusesOneMore) {
    const std::string head = "title sid.1\ninst i\n  wave 41:+0\npattern p\n  @i /4 c4\nsong\n";
    const std::string full = ": order list longer than 255 bytes: at most 252 patterns and transpositions";
    const struct {
        const char* voice;
        std::string message;  // "" when it compiles
    } cases[] = {
        {"[ p*63 ]4", ""},
        {"| [ p*63 ]4", ""},
        {"t+1 [ p*50 ]5 p", ""},
        {"p*63 p*63 | p*63 p*63", ""},
        {"[ p*63 ]4 p", "t.txt:7:16" + full},
        {"| [ p*63 ]4 p", "t.txt:7:18" + full},
        {"t+1 [ p*63 ]4", "t.txt:7:12" + full},
        {"p*63 p*63 | p*63 p*64", "t.txt:7:23" + full},
        {"[ p*63 ]4 t+1", "t.txt:7:16" + full},
    };
    for (const auto& c : cases) {
        std::string text = head;
        for (const char* v : {"v1", "v2", "v3"}) text += std::string("  ") + v + " " + c.voice + "\n";
        std::string message;
        try {
            const CompiledTune tune = compile_tune(text, "t.txt");
            for (const auto& order : tune.songs[0].order) EXPECT_EQ(order.size(), 255u) << c.voice;
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.voice;
    }
}

TEST(TuneCompiler, SongLengthCountsRowsAtTheAverageSpeed) {
    auto t = compile_tune(
        "title sid.1\ninst i\n  wave 41:+0\npattern p\n  @i /16 c4\n"
        "song speed 6 4\n  v1 p | [ p ]3\n  v2 p | p*3\n  v3 p | p p p\n",
        "t");
    ASSERT_EQ(t.songs.size(), 1u);
    EXPECT_EQ(t.songs[0].intro_rows, 16);
    EXPECT_EQ(t.songs[0].loop_rows, 48);
    EXPECT_DOUBLE_EQ(song_seconds(t.songs[0]), 64 * 5 / 50.0);
}

}  // namespace

}  // namespace sid
