// One tune source -> PSID bytes, through acme.
#include "build_tune.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "credits.h"
#include "psid.h"
#include "music_io.h"
#include "tool_io.h"

namespace sid {
namespace {

// The name of the player's private copy in the work folder.
const std::string PLAYER_COPY = "player.asm";

std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

std::string hex(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "$%04x", v);
    return buf;
}

// The file acme assembles: settings, then driver and data in the tune's order.
std::string top_source(const CompiledTune& t, const std::string& player, const std::string& data) {
    std::string s = "; Made by veldrane_sidtune: driver plus tune data. Do not edit.\n";
    s += "LOAD = " + hex(t.load) + "\nIRQ = " + std::string(t.irq ? "1" : "0") + "\n";
    s += "* = LOAD\n";
    std::string code = "!source \"" + player + "\"\n", tables = "!source \"" + data + "\"\n";
    s += t.data_first ? tables + code : code + tables;
    s += "tune_end\n";
    return s;
}

// Where acme's first error is, as "FILE:LINE:1: the assembler refused it:
// why". acme names the files it was given; the player's copy is named back
// as the player itself, the generated files as the tune at `tune_at`.
std::string assembler_fault(const std::string& log, const TuneBuild& how, const std::string& tune_at) {
    const std::string mark = "Error - File ";
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(mark);
        const std::size_t comma = line.find(", line ", at);
        const std::size_t why = line.find("): ", comma);
        if (at == std::string::npos || comma == std::string::npos || why == std::string::npos) continue;
        const std::string file = line.substr(at + mark.size(), comma - at - mark.size());
        const std::string number = line.substr(comma + 7, line.find_first_not_of("0123456789", comma + 7) - comma - 7);
        const std::string reason = "the assembler refused it: " + line.substr(why + 3);
        if (file == PLAYER_COPY && !number.empty()) return how.player_asm + ":" + number + ":1: " + reason;
        return tune_at + ": " + reason;
    }
    return tune_at + ": the assembler refused the tune" + (log.empty() ? "" : ": " + log.substr(0, log.find('\n')));
}

unsigned symbol(const std::map<std::string, unsigned>& syms, const std::string& name, const std::string& player) {
    const auto it = syms.find(name);
    if (it == syms.end())
        throw std::runtime_error(tool_io::place(player, 1, 1) + ": the player defines no " + tool_io::quoted(name));
    return it->second;
}

std::map<std::string, unsigned> read_symbols(const std::string& path) {
    std::map<std::string, unsigned> syms;
    std::istringstream in(music_io::read_file(path));
    std::string name, eq, value;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (words >> name >> eq >> value && eq == "=" && value.size() > 1 && value[0] == '$' &&
            value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos && value.size() <= 9)
            syms[name] = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
    }
    return syms;
}

}  // namespace

const char* const WORK_FILES[6] = {"player.asm", "tune_data.asm", "top.asm", "acme.log", "tune.prg", "symbols.txt"};

std::vector<uint8_t> read_binary_file(const std::string& path) {
    const std::string s = music_io::read_file(path, std::size_t(1) << 28);
    return {s.begin(), s.end()};
}

BuiltTune build_tune(const TuneBuild& how, const std::string& source_text, const std::string& source_name,
                     const music_io::Credits& credits) {
    BuiltTune b;
    b.tune = compile_tune(source_text, source_name);
    const std::string title_at = tool_io::place(source_name, b.tune.title_line, b.tune.title_column);
    PsidHeader h;
    h.name = music_io::credit(credits, b.tune.credit_key, title_at);
    h.author = music_io::credit(credits, "composer", title_at) + " (" +
               music_io::credit(credits, "composer_handle", title_at) + ")";
    if (h.name.size() > 32 || h.author.size() > 32)
        throw std::runtime_error(title_at + ": the title or author from the credits is longer than 32 bytes");
    // The player is read like every source (a regular file within the limit,
    // never a FIFO or a folder) and the assembler only sees a private copy.
    const std::string player = music_io::read_file(how.player_asm);
    if (player.find_first_not_of(" \t\r\n") == std::string::npos)
        throw std::runtime_error(tool_io::place(how.player_asm, 1, 1) + ": the player is empty");
    const std::string dir = how.work_dir + "/";
    tool_io::write_file(dir + PLAYER_COPY, player);
    tool_io::write_file(dir + "tune_data.asm", b.tune.data_asm);
    tool_io::write_file(dir + "top.asm", top_source(b.tune, PLAYER_COPY, "tune_data.asm"));
    std::remove((dir + "acme.log").c_str());
    std::string cmd = "cd " + shell_quote(how.work_dir) + " && " + shell_quote(how.acme) +
                      " -f cbm -o tune.prg -l symbols.txt top.asm </dev/null 2>acme.log";
    if (std::system(cmd.c_str()) != 0) {
        std::string log;
        tool_io::read_file(dir + "acme.log", music_io::MAX_SOURCE_BYTES, log);
        throw std::runtime_error(assembler_fault(log, how, title_at));
    }
    auto syms = read_symbols(dir + "symbols.txt");
    b.init = static_cast<uint16_t>(symbol(syms, b.tune.irq ? "init_irq" : "init", how.player_asm));
    b.play = b.tune.irq ? 0 : static_cast<uint16_t>(symbol(syms, "play", how.player_asm));
    b.end = static_cast<uint16_t>(symbol(syms, "tune_end", how.player_asm));
    if (b.end < b.tune.load || (b.tune.load < 0xe000 && b.end > 0xd000))
        throw std::runtime_error(tool_io::place(source_name, b.tune.load_line, b.tune.load_column) +
                                 ": the tune runs into the I/O area or past $ffff");

    h.init = b.init;
    h.play = b.play;
    h.songs = static_cast<uint16_t>(b.tune.songs.size());
    // The handler runs off CIA 1: one speed bit per song, 32 songs at most.
    h.speed = !b.tune.irq ? 0 : h.songs >= 32 ? 0xffffffffu : (1u << h.songs) - 1;
    h.released = b.tune.released;
    b.psid = make_psid(h, read_binary_file(dir + "tune.prg"));
    return b;
}

}  // namespace sid
