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

namespace {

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

std::map<std::string, unsigned> read_symbols(const std::string& path) {
    std::map<std::string, unsigned> syms;
    std::istringstream in(music_io::read_file(path));
    std::string name, eq, value;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (words >> name >> eq >> value && eq == "=" && value.size() > 1 && value[0] == '$')
            syms[name] = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
    }
    return syms;
}

}  // namespace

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
    const std::string dir = how.work_dir + "/";
    tool_io::write_file(dir + "tune_data.asm", b.tune.data_asm);
    tool_io::write_file(dir + "top.asm", top_source(b.tune, how.player_asm, dir + "tune_data.asm"));
    std::string cmd = "cd " + shell_quote(how.work_dir) + " && " + shell_quote(how.acme) +
                      " -f cbm -o tune.prg -l symbols.txt top.asm";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error(title_at + ": the assembler refused the tune");
    auto syms = read_symbols(dir + "symbols.txt");
    b.init = static_cast<uint16_t>(syms.at(b.tune.irq ? "init_irq" : "init"));
    b.play = b.tune.irq ? 0 : static_cast<uint16_t>(syms.at("play"));
    b.end = static_cast<uint16_t>(syms.at("tune_end"));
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
