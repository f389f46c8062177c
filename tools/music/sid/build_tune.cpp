// One tune source -> PSID bytes, through acme.
#include "build_tune.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "psid.h"

namespace {

void write_text_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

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
    std::istringstream in(read_text_file(path));
    std::string name, eq, value;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        if (words >> name >> eq >> value && eq == "=" && value.size() > 1 && value[0] == '$')
            syms[name] = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
    }
    return syms;
}

const std::string& credit(const std::map<std::string, std::string>& credits, const std::string& key) {
    auto it = credits.find(key);
    if (it == credits.end()) throw std::runtime_error("credits.txt has no " + key);
    return it->second;
}

}  // namespace

std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> read_binary_file(const std::string& path) {
    std::string s = read_text_file(path);
    return {s.begin(), s.end()};
}

std::map<std::string, std::string> read_credits(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    auto trim = [](std::string s) {
        auto a = s.find_first_not_of(" \t\r");
        auto b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    while (std::getline(in, line)) {
        line = trim(line);
        auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
}

BuiltTune build_tune(const TuneBuild& how, const std::string& source_text,
                     const std::string& source_name, const std::map<std::string, std::string>& credits) {
    BuiltTune b;
    b.tune = compile_tune(source_text, source_name);
    const std::string dir = how.work_dir + "/";
    write_text_file(dir + "tune_data.asm", b.tune.data_asm);
    write_text_file(dir + "top.asm", top_source(b.tune, how.player_asm, dir + "tune_data.asm"));
    std::string cmd = "cd " + shell_quote(how.work_dir) + " && " + shell_quote(how.acme) +
                      " -f cbm -o tune.prg -l symbols.txt top.asm";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error(source_name + ": acme failed");
    auto syms = read_symbols(dir + "symbols.txt");
    b.init = static_cast<uint16_t>(syms.at(b.tune.irq ? "init_irq" : "init"));
    b.play = b.tune.irq ? 0 : static_cast<uint16_t>(syms.at("play"));
    b.end = static_cast<uint16_t>(syms.at("tune_end"));
    if (b.end < b.tune.load || (b.tune.load < 0xe000 && b.end > 0xd000))
        throw std::runtime_error(source_name + ": the tune runs into the I/O area or past $ffff");

    PsidHeader h;
    h.init = b.init;
    h.play = b.play;
    h.songs = static_cast<uint16_t>(b.tune.songs.size());
    h.speed = b.tune.irq ? (1u << h.songs) - 1 : 0;  // the handler runs off CIA 1
    h.name = credit(credits, b.tune.credit_key);
    h.author = credit(credits, "composer") + " (" + credit(credits, "composer_handle") + ")";
    h.released = b.tune.released;
    b.psid = make_psid(h, read_binary_file(dir + "tune.prg"));
    return b;
}
