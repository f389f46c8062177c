// veldrane_siddump: steps a PSID file's first song on the bare 6502 and
// prints the three voices every N ticks (note name, waveform, gate), for
// checking a tune's harmony and timing by eye.
//   veldrane_siddump FILE.sid [TICKS_PER_LINE] [LINES]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "build_tune.h"
#include "cpu6502.h"
#include "psid.h"
#include "tool_io.h"

using namespace sid;

namespace {

// A count given on the command line, 1..100000, or 0 when it is not one.
int count_argument(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 1 && v <= 100000 ? static_cast<int>(v) : 0;
}

// Loads a PSID program into the bare 6502's memory, runs init and then the play routine once per
// tick, printing the voice registers at every Nth tick. With no I/O chips, the bytes written from
// $d400 up stay in plain memory and can be read back there. note_name turns a frequency register
// value into the nearest tempered note: 7493 is about 440 Hz, so n is 57 and the name is a-4.
std::string note_name(int freq) {
    static const char* names[] = {"c-", "c#", "d-", "d#", "e-", "f-", "f#", "g-", "g#", "a-", "a#", "b-"};
    if (freq == 0) return "...";
    double hz = freq * 985248.0 / 16777216.0;
    int n = static_cast<int>(std::lround(12.0 * std::log2(hz / 440.0))) + 57;
    if (n < 0 || n > 95) return "???";
    return names[n % 12] + std::to_string(n / 12);
}

bool call(Cpu6502& c, uint16_t addr, uint8_t a, bool irq) { return cpu_call(c, addr, a, 0, 0, irq, 200000); }

// Prints the dump of `path`; throws std::runtime_error with what is wrong.
void dump(const std::string& path, int every, int lines) {
    auto file = read_binary_file(path);
    auto h = read_psid(file);
    if (!h) throw std::runtime_error("not a PSID v2 file");
    Cpu6502 c;
    uint16_t load = psid_load_address(file);
    for (std::size_t i = 0x7e; i < file.size(); ++i) c.mem[(load + i - 0x7e) & 0xffff] = file[i];
    uint16_t play = h->play;
    if (play == 0) {
        call(c, h->init, 0, false);
        play = static_cast<uint16_t>(c.mem[0x314] | c.mem[0x315] << 8);
    }
    if (!call(c, h->init, 0, false)) throw std::runtime_error("the init routine does not return");
    for (int tick = 0; tick < every * lines; ++tick) {
        if (!call(c, play, 0, h->play == 0))
            throw std::runtime_error("the play routine does not return at tick " + std::to_string(tick));
        if (tick % every) continue;
        std::printf("%5d ", tick);
        for (int v = 0; v < 3; ++v) {
            const uint8_t* r = &c.mem[0xd400 + 7 * v];
            std::printf(" | %s %02x%c", note_name(r[0] | r[1] << 8).c_str(), r[4] & 0xfe, r[4] & 1 ? '+' : ' ');
        }
        std::printf(" | cut %02x res/route %02x\n", c.mem[0xd416], c.mem[0xd417]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: veldrane_siddump FILE.sid [TICKS_PER_LINE] [LINES]\n");
        return 2;
    }
    const int every = argc > 2 ? count_argument(argv[2]) : 6;
    const int lines = argc > 3 ? count_argument(argv[3]) : 64;
    if (every < 1 || lines < 1) {
        std::fprintf(stderr, "veldrane_siddump: TICKS_PER_LINE and LINES are whole numbers 1..100000\n");
        return 2;
    }
    try {
        dump(argv[1], every, lines);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "veldrane_siddump: %s\n", tool_io::about(argv[1], e.what()).c_str());
        return 1;
    }
    return 0;
}
