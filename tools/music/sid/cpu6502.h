#pragma once
// A plain 6502 over 64 KB of RAM and nothing else: no ROM, no I/O chips.
// The tests run the tunes' init and play routines on it the way the intro's
// replay routine calls them, and watch where the code goes and what it writes.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace sid {
struct Cpu6502 {
    std::array<uint8_t, 65536> mem{};
    uint16_t pc = 0;
    uint8_t a = 0, x = 0, y = 0, sp = 0xff, p = 0x24;  // p: NV-BDIZC
    bool jammed = false;                               // unknown opcode met
    uint64_t cycles = 0;                               // approximate, 2..7 per instruction
    // Called after every write, with the address and the value.
    std::function<void(uint16_t, uint8_t)> on_write;
    // Called for every data read (not for opcode and operand fetches).
    std::function<void(uint16_t)> on_read;
};

// Executes one instruction.
void cpu_step(Cpu6502& c);

// Calls the routine at addr as JSR would (A, X, Y as given) and runs until it
// returns to the caller. With as_interrupt, first pushes what an interrupt
// and the system's entry code push (return address, status, A, X, Y), so a
// handler that ends with pla/tay/pla/tax/pla/rti comes back too.
// Returns false if it did not return within max_steps or met an unknown
// opcode; `outside` (if given) is asked for every fetched address and stops
// the run when it answers true.
bool cpu_call(Cpu6502& c, uint16_t addr, uint8_t a, uint8_t x, uint8_t y, bool as_interrupt, long max_steps,
              const std::function<bool(uint16_t)>& outside = {});

}  // namespace sid
