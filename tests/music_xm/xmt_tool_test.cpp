// The .xmt reader, the XM writer and the sample synthesiser on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "credits.h"
#include "synth.h"
#include "xm_test_util.h"
#include "xm_write.h"
#include "xmt_parse.h"

namespace {

const char* HEADER =
    "title xm.1\nchannels 2\nrows 4\n"
    "instrument 1 \"lead\"\n  wave square cycle=32\nend\n";

// The file is parsed on the first call only; later calls return the same object.
const music_io::Credits& real_credits() {
    static const music_io::Credits c = music_io::parse_credits(read_text(XM_CREDITS), "credits.txt");
    return c;
}

// What xmt2xm says about a source: "" when it makes a module. A file named
// credits--*.txt stands for the credits instead.
std::string complaint(const std::string& text, const std::string& name) {
    // An empty string means success, so one comparison covers both outcomes. Only
    // std::runtime_error counts as a refusal; another exception type passes through and fails the
    // calling test.
    try {
        if (name.rfind("credits--", 0) == 0) {
            music_io::parse_credits(text, "credits.txt");
            return "";
        }
        // The writer runs as well as the parser because it has refusals of its own, such as a
        // message too long for its place.
        xmt::write_xm(xmt::parse_xmt(text, name), real_credits());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Every file in bad_sources/ says on its first line, "# expect: MESSAGE",
// what the tool must answer.
TEST(XmtParse, RefusesEveryBadSourceWithItsPlaceAndReason) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(XM_BAD_SOURCES)) {
        const std::string text = read_text(entry.path().string());
        const std::string name = entry.path().filename().string();
        // "# expect: " is 10 characters, so the message runs from index 10 up to the first
        // newline.
        const std::string expect = text.substr(10, text.find('\n') - 10);
        ASSERT_EQ(text.compare(0, 10, "# expect: "), 0) << name;
        EXPECT_EQ(complaint(text, name), expect) << name;
        ++files;
    }
    // An empty folder would skip the loop and pass without checking anything.
    EXPECT_GT(files, 0);
}

// Sources too big to keep as files, made here.
TEST(XmtParse, RefusesOversizedSourcesBeforeBuildingThem) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string track = "track a ins=1\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {std::string(HEADER) + track + repeat("{\n", 30000) + "C-4\n" + repeat("}\n", 30000) + "end\n",
         "t.xmt:24:1: groups nested deeper than 16"},
        {std::string(HEADER) + "# " + std::string(1 << 20, 'x') + "\n", "t.xmt:7:1: line longer than 4096 characters"},
        {std::string(HEADER) + track + " C-4 . . .\nend\npattern p a -\n" + repeat("order p p p p p p p p p p\n", 26),
         "t.xmt:36:1: the order list grows past 256 entries"},
    };
    for (const auto& c : cases) EXPECT_EQ(complaint(c.text, "t.xmt"), c.message) << c.message;
    std::string patterns;
    for (int i = 0; i < 257; ++i) patterns += "pattern p" + std::to_string(i) + " a -\n";
    EXPECT_EQ(complaint(std::string(HEADER) + track + " C-4 . . .\nend\n" + patterns, "t.xmt"),
              "t.xmt:266:1: more than 256 patterns");
}

TEST(Credits, RefuseLinesThatAreNotKeyAndValue) {
    // A missing key or value is reported at the '=' sign, here column 3 and column 6; a repeated
    // key is reported at its second line.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"# c\nxm.1 Lanterns\n", "c.txt:2:1: expected key = value"},
        {"  = Lanterns\n", "c.txt:1:3: a key before '='"},
        {"xm.1 =   \n", "c.txt:1:6: a value after '='"},
        {"xm.1 = A\nxm.1 = B\n", "c.txt:2:1: 'xm.1' given twice"},
    };
    for (const auto& c : cases) {
        try {
            music_io::parse_credits(c.text, "c.txt");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Spaces around key and value and the carriage return are dropped, while the space inside the
    // value stays.
    const music_io::Credits ok = music_io::parse_credits("# a\n\n xm.1 = two words \r\n", "c.txt");
    EXPECT_EQ(ok.at("xm.1"), "two words");
}

TEST(XmtParse, ExpandsGroupsAliasesTranspositionAndCurrentInstrument) {
    // Notes count semitones from C-0 = 1, so C-4 is 49 and C-5 is 61. A cell lists note,
    // instrument, volume, effect and parameter, with a set volume stored as 0x10 plus the level.
    const xmt::Song s = xmt::parse_xmt(std::string(HEADER) +
                                           "instrument 2 \"kick\"\n  wave kick\nend\n"
                                           "alias K C-5@2\n"
                                           "track a ins=1\n { C-4 . }*2\nend\n"
                                           "track b\n Kv20 K@1 D-4 off:A02\nend\n"
                                           "pattern p a+2 b\npattern q a%50 b+1%25\norder p p\n",
                                       "t.xmt");
    // Both patterns are indexed below, so a wrong count must stop the test. Pattern q counts
    // although the order list never plays it.
    ASSERT_EQ(s.patterns.size(), 2u);
    const xmt::Pattern& p = s.patterns[0];
    EXPECT_EQ(p.at(0, 0, 2), (xmt::Cell{51, 1, 0, 0, 0}));  // C-4 (49) moved up 2
    EXPECT_EQ(p.at(2, 0, 2).note, 51);
    EXPECT_EQ(p.at(1, 0, 2), xmt::Cell{});
    EXPECT_EQ(p.at(0, 1, 2), (xmt::Cell{61, 2, 0x10 + 20, 0, 0}));
    // "@1" after an alias overrides its instrument and stays the current one.
    EXPECT_EQ(p.at(1, 1, 2), (xmt::Cell{61, 1, 0, 0, 0}));
    EXPECT_EQ(p.at(2, 1, 2), (xmt::Cell{51, 1, 0, 0, 0}));
    // ":A02" splits into effect 0xA = 10 and parameter 2. The key-off carries no instrument,
    // though 1 is current.
    EXPECT_EQ(p.at(3, 1, 2), (xmt::Cell{xmt::NOTE_OFF, 0, 0, 10, 2}));
    EXPECT_EQ(s.orders, (std::vector<int>{0, 0}));
    // A level scales the note's own volume, else its sample's (64 here), and
    // leaves empty rows and key-offs alone.
    const xmt::Pattern& q = s.patterns[1];
    // No volume is written in track a, so 64 * 50 / 100 = 32.
    EXPECT_EQ(q.at(0, 0, 2), (xmt::Cell{49, 1, 0x10 + 32, 0, 0}));
    EXPECT_EQ(q.at(1, 0, 2), xmt::Cell{});
    // The alias note 61 moves up 1, and its own v20 becomes 20 * 25 / 100 = 5.
    EXPECT_EQ(q.at(0, 1, 2), (xmt::Cell{62, 2, 0x10 + 5, 0, 0}));
    EXPECT_EQ(q.at(3, 1, 2), (xmt::Cell{xmt::NOTE_OFF, 0, 0, 10, 2}));
}

// A module written from a tiny source reads back in libopenmpt cell for cell,
// including a cell with all five fields (stored unpacked) and a key-off.
TEST(XmWrite, SmallModuleReadsBackInLibopenmpt) {
    // "C-4v32:47F" is the full cell: {49, 1, 0x10 + 32, 4, 0x7F}. ".:F03" and ".@1" set only an
    // effect and only an instrument, and C-0 and A#7 are notes 1 and 95.
    const xmt::Song s = xmt::parse_xmt(std::string(HEADER) +
                                           "message \"by $composer\"\n"
                                           "track a ins=1\n C-4v32:47F . off A#7\nend\n"
                                           "track b ins=1\n .:F03 C-0 . .@1\nend\n"
                                           "pattern p a b\npattern q b a\norder q p q\n",
                                       "t.xmt");
    const music_io::Credits credits{
        {"xm.1", "A Title Much Longer Than Twenty"}, {"composer", "Someone"}, {"composer_handle", "SMO"}};
    const auto bytes = xmt::write_xm(s, credits);
    xmt::Song long_message = s;
    // With these credits the text becomes "Someone and a long tail", 23 characters, one more than
    // the XM instrument name that carries a message can hold.
    long_message.messages = {"$composer and a long tail"};
    EXPECT_THROW(xmt::write_xm(long_message, credits), std::runtime_error);
    openmpt::module m(bytes);
    EXPECT_EQ(m.get_metadata("title"), "A Title Much Longer");  // 20 bytes, trailing space dropped
    EXPECT_EQ(m.get_num_channels(), 2);
    // The source defines one instrument but the module has 31: the names of unused ones carry the
    // message (index 1) and the source's name (index 30).
    EXPECT_EQ(m.get_num_instruments(), 31);
    EXPECT_EQ(m.get_instrument_names()[1], "by Someone");
    EXPECT_EQ(m.get_instrument_names()[30], "xmt2xm from t.xmt");
    ASSERT_EQ(m.get_num_orders(), 3);
    // Patterns are numbered in the order they are defined, p = 0 and q = 1, so "q p q" starts 1,
    // 0.
    EXPECT_EQ(m.get_order_pattern(0), 1);
    EXPECT_EQ(m.get_order_pattern(1), 0);
    for (int p = 0; p < 2; ++p)
        for (int row = 0; row < 4; ++row)
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_EQ(openmpt_cell(m, p, row, ch), s.patterns[p].at(row, ch, 2))
                    << "pattern " << p << " row " << row << " channel " << ch;
}

// Every looped wave must join its end to its start without a jump, or the
// loop clicks once per cycle; tuned waves sound C-4 at note C-4.
TEST(Synth, LoopedWavesJoinSmoothlyAndAreInTune) {
    const char* recipes[] = {"wave sine cycle=32",
                             "wave saw cycle=64 bright=14",
                             "wave square cycle=128",
                             "wave pulse duty=0.125 cycle=64",
                             "wave pwm duty=0.5 depth=0.6 cycle=64 cycles=32",
                             "wave soft cycle=64 cycles=64 voices=3",
                             "wave soft cycle=64 cycles=32 voices=5 detune=2 octave=0.5",
                             "wave triangle cycle=256",
                             "wave organ cycle=64",
                             "wave soft chord=min7 cycle=64 cycles=80 voices=3"};
    for (const char* recipe : recipes) {
        const xmt::Song s =
            xmt::parse_xmt(std::string("title t\nrows 1\ninstrument 1 \"x\"\n  ") + recipe +
                               "\n  harmonics 1 0.5 0.25\nend\ntrack a ins=1\n C-4\nend\npattern p a - - -\norder p\n",
                           "t.xmt");
        const xmt::Sample smp = xmt::synthesise(s.instruments[0]);
        // The loop must span the whole sample, because the seam measured below runs from the last
        // value to the first.
        ASSERT_EQ(smp.loop_length, static_cast<int>(smp.data.size())) << recipe;
        int biggest_step = 0;
        for (std::size_t i = 1; i < smp.data.size(); ++i)
            biggest_step = std::max(biggest_step, std::abs(smp.data[i] - smp.data[i - 1]));
        // A square wave has large steps of its own, so the seam is held to the biggest step inside
        // the same sample instead of a fixed limit.
        EXPECT_LE(std::abs(smp.data.front() - smp.data.back()), biggest_step) << recipe;
        // 8363 Hz * 2^((relnote + finetune/128) / 12) / samples per cycle = 261.63 Hz.
        const int cycle = std::atoi(std::strstr(recipe, "cycle=") + 6);
        // For cycle=32 without tuning this gives 8363 / 32 = 261.34, which misses 261.63 by more
        // than 0.2, so the finetune has to be right too.
        const double hz = 8363.0 * std::pow(2.0, (smp.relative_note + smp.finetune / 128.0) / 12.0) / cycle;
        EXPECT_NEAR(hz, 261.63, 0.2) << recipe;
    }
}

TEST(Synth, RejectsSettingsTheWaveDoesNotHave) {
    xmt::Instrument ins;
    ins.wave = "saw";
    ins.params["brigth"] = 12;
    EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
    // Assigning the whole map removes the misspelt key, leaving "decay" as the only cause for a
    // throw.
    ins.params = {{"decay", 0.1}};  // a drum setting
    EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
    ins.wave = "buzz";
    ins.params.clear();
    EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
    // A minor third is 6/5: 64 periods would leave it a fraction short and click.
    ins.wave = "soft";
    ins.params = {{"chord", 2}, {"cycles", 64}};
    EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
    // The third then makes 80 * 6 / 5 = 96 whole periods and closes the loop, where 64 gave 76.8.
    ins.params["cycles"] = 80;
    EXPECT_NO_THROW(xmt::synthesise(ins));
}

TEST(Synth, DrumsAreOneShotsThatEndInSilence) {
    for (const char* wave : {"kick", "snare", "hat", "noise"}) {
        xmt::Instrument ins;
        ins.wave = wave;
        const xmt::Sample smp = xmt::synthesise(ins);
        EXPECT_EQ(smp.loop_length, 0) << wave;
        // back() on empty data is undefined, so this check has to end the test.
        ASSERT_FALSE(smp.data.empty());
        EXPECT_EQ(smp.data.back(), 0) << wave;
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// exit_code is -1 when the program did not exit normally, for example when a signal ended it.
struct ToolRun {
    int exit_code;
    std::string err;
};

// The folder `dir` must exist, since the shell puts stderr in a file there. Paths are wrapped in
// single quotes, so they may hold spaces but no single quote.
ToolRun xmt2xm(const std::string& source, const std::string& out, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string cmd =
        std::string("'") + XMT2XM + "' '" + source + "' '" + XM_CREDITS + "' '" + out + "' 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(err.string())};
    // The test counts the entries in this folder at the end, so the helper's own file must not
    // stay.
    fs::remove(err);
    return r;
}

// The output is whole or absent: a refused source or target leaves what was
// there, and no temporary file is left behind in either case.
TEST(Xmt2xm, WritesWholeModulesOrNothing) {
    const fs::path dir = fs::temp_directory_path() / ("xmt2xm_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string good = std::string(XM_ASSET_DIR) + "/song4.xmt";
    const std::string bad = std::string(XM_BAD_SOURCES) + "/rate_zero.xmt";
    const fs::path out = dir / "song.xm";

    EXPECT_EQ(xmt2xm(good, out.string(), dir).exit_code, 0);
    // A missing output reads as empty bytes, so it fails this comparison too.
    EXPECT_TRUE(read_bytes(out.string()) == read_bytes(std::string(XM_ASSET_DIR) + "/song4.xm"));
    // The refused run aims at the file just written, so the next comparison can show that the old
    // output survives.
    const ToolRun refused = xmt2xm(bad, out.string(), dir);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "xmt2xm: rate_zero.xmt:6:13: 'rate=0' is outside 4000..48000\n");
    EXPECT_TRUE(read_bytes(out.string()) == read_bytes(std::string(XM_ASSET_DIR) + "/song4.xm")) << "old output kept";

    // A device, an existing folder and a path whose parent is missing: each must be refused before
    // a good source is written there.
    const struct {
        std::string target, message;
    } targets[] = {
        {"/dev/full", "xmt2xm: /dev/full: cannot write: not a regular file\n"},
        {dir.string(), "xmt2xm: " + dir.string() + ": cannot write: not a regular file\n"},
        {(dir / "no" / "song.xm").string(),
         "xmt2xm: " + (dir / "no" / "song.xm").string() + ": cannot write: no folder " + (dir / "no").string() + "\n"},
    };
    for (const auto& t : targets) {
        const ToolRun r = xmt2xm(good, t.target, dir);
        EXPECT_EQ(r.exit_code, 1) << t.target;
        EXPECT_EQ(r.err, t.message);
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1) << "only song.xm, no temporary files";
    fs::remove_all(dir);
}

}  // namespace
