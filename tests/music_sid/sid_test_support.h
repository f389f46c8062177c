#pragma once
// Shared by the PSID tests: where the tunes are, and running one on the bare
// 6502 the way the intro's replay routine calls it.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "build_tune.h"
#include "music_io.h"
#include "cpu6502.h"
#include "psid.h"

namespace sid {
constexpr int TUNE_COUNT = 12;

inline std::string tune_name(int n, const char* ext) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "tune%02d%s", n, ext);
    return std::string(VELDRANE_SID_DIR) + "/" + buf;
}
inline std::string sid_path(int n) { return tune_name(n, ".sid"); }
inline std::string source_path(int n) { return tune_name(n, ".txt"); }

// A tune loaded into a machine with nothing but RAM.
struct BareTune {
    Cpu6502 cpu;
    PsidHeader header;
    uint16_t load = 0, end = 0;       // loaded bytes at load..end-1
    uint16_t play = 0;                // header play, or the installed vector
    std::set<uint16_t> stray_writes;  // writes outside the tune's own memory
    std::vector<int> gates;           // per voice: gate-on writes seen
    bool stray_code = false;          // code ran outside the loaded bytes
};

inline bool tune_owns(const BareTune& t, uint16_t a) {
    return (a >= t.load && a < t.end) || (a >= 0xfb && a <= 0xfe) || (a >= 0x100 && a < 0x200) ||
           (a >= 0xd400 && a <= 0xd418) || (a >= 0xdc00 && a <= 0xdc0f) || a == 0xdd0d || a == 0xd019 || a == 0xd01a ||
           a == 0x0314 || a == 0x0315 || a == 0xfffe || a == 0xffff;
}

inline void load_bare(BareTune& t, const std::vector<uint8_t>& file) {
    t.header = *read_psid(file);
    t.load = psid_load_address(file);
    std::size_t len = file.size() - 0x7c - 2;
    for (std::size_t i = 0; i < len; ++i) t.cpu.mem[(t.load + i) & 0xffff] = file[0x7c + 2 + i];
    t.end = static_cast<uint16_t>(t.load + len);
    t.gates.assign(3, 0);
    t.cpu.on_write = [&t](uint16_t a, uint8_t v) {
        if (!tune_owns(t, a)) t.stray_writes.insert(a);
        for (int voice = 0; voice < 3; ++voice)
            if (a == 0xd404 + 7 * voice && (v & 1)) ++t.gates[voice];
    };
}

inline bool run_bare(BareTune& t, uint16_t addr, uint8_t a, bool as_interrupt) {
    auto outside = [&t](uint16_t pc) {
        bool bad = !(pc >= t.load && pc < t.end) && pc != 0x0001;
        t.stray_code = t.stray_code || bad;
        return bad;
    };
    return cpu_call(t.cpu, addr, a, 0, 0, as_interrupt, 100000, outside);
}

// Loads, runs init the way the replay routine does (once more first when the
// play address is 0, to find the handler in $0314/$0315).
inline bool start_bare(BareTune& t, const std::vector<uint8_t>& file) {
    load_bare(t, file);
    t.play = t.header.play;
    if (t.play == 0) {
        if (!run_bare(t, t.header.init, 0, false)) return false;
        t.play = static_cast<uint16_t>(t.cpu.mem[0x0314] | t.cpu.mem[0x0315] << 8);
    }
    return run_bare(t, t.header.init, 0, false);
}

inline bool tick_bare(BareTune& t) { return run_bare(t, t.play, 0, t.header.play == 0); }

}  // namespace sid
