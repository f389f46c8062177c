// The documented 6502 instruction set, decoded by the usual aaabbbcc groups.
#include "cpu6502.h"

namespace sid {
namespace {

// Each value is the flag's bit in the 6502 status byte, so c.p can go to the stack and back as a
// byte. C has to stay 1: adc and shift use c.p & C as the number 0 or 1.
enum Flag : uint8_t { C = 1, Z = 2, I = 4, D = 8, B = 16, U = 32, V = 64, N = 128 };

uint8_t peek(Cpu6502& c, uint16_t a) { return c.mem[a]; }

// Data reads, immediates included, come through here so that on_read sees them. Bytes taken by
// fetch and pull go through peek and are not reported.
uint8_t rd(Cpu6502& c, uint16_t a) {
    if (c.on_read) c.on_read(a);
    return c.mem[a];
}

// Memory changes before the hook runs, so on_write already finds the new value in c.mem. Stack
// pushes are reported too.
void wr(Cpu6502& c, uint16_t a, uint8_t v) {
    c.mem[a] = v;
    if (c.on_write) c.on_write(a, v);
}

uint8_t fetch(Cpu6502& c) { return peek(c, c.pc++); }

uint16_t fetch16(Cpu6502& c) {
    uint16_t lo = fetch(c);
    return static_cast<uint16_t>(lo | fetch(c) << 8);
}

// sp is the offset in page 1 of the next free byte: push stores and then decrements, pull
// increments and then reads.
void push(Cpu6502& c, uint8_t v) { wr(c, static_cast<uint16_t>(0x100 | c.sp--), v); }
uint8_t pull(Cpu6502& c) { return peek(c, static_cast<uint16_t>(0x100 | ++c.sp)); }

void set_flag(Cpu6502& c, uint8_t f, bool on) { c.p = static_cast<uint8_t>(on ? c.p | f : c.p & ~f); }
uint8_t nz(Cpu6502& c, uint8_t v) {
    set_flag(c, Z, v == 0);
    set_flag(c, N, v & 0x80);
    return v;
}

// The pointer stays in the zero page: at $ff its high byte comes from $00, not from $0100.
uint16_t zp_word(Cpu6502& c, uint8_t z) {
    return static_cast<uint16_t>(rd(c, z) | rd(c, static_cast<uint8_t>(z + 1)) << 8);
}

// Effective address for addressing-mode column bbb of groups cc = 01 / 10.
uint16_t address(Cpu6502& c, int bbb, int cc, int aaa) {
    bool use_y = cc == 2 && (aaa == 4 || aaa == 5);  // stx/ldx use Y
    uint8_t idx = use_y ? c.y : c.x;
    switch (bbb) {
    // c.pc++ yields the address of the operand byte itself, so callers read an immediate through
    // rd like any other operand, with pc already past it.
    case 0: return cc == 1 ? zp_word(c, static_cast<uint8_t>(fetch(c) + c.x)) : c.pc++;  // (zp,x) / #imm
    case 1: return fetch(c);
    case 2: return c.pc++;  // immediate (cc 01)
    case 3: return fetch16(c);
    case 4: return static_cast<uint16_t>(zp_word(c, fetch(c)) + c.y);  // (zp),y
    // The cast wraps within the zero page: $f0 plus an index of $20 gives $10.
    case 5: return static_cast<uint8_t>(fetch(c) + idx);
    case 6: return static_cast<uint16_t>(fetch16(c) + c.y);
    default: return static_cast<uint16_t>(fetch16(c) + idx);
    }
}

// The int sum keeps the carry out in bit 8. V is set when both operands share a sign that the
// result lacks: $50 + $50 = $a0 sets V and leaves C clear. c.a must keep its old value until V is
// worked out.
void adc(Cpu6502& c, uint8_t v) {
    int sum = c.a + v + (c.p & C);
    set_flag(c, V, (~(c.a ^ v) & (c.a ^ sum)) & 0x80);
    set_flag(c, C, sum > 0xff);
    c.a = nz(c, static_cast<uint8_t>(sum));
}

// N comes from the wrapped difference, not from reg < v: $80 against $01 leaves $7f, so C is set
// and N clear.
void compare(Cpu6502& c, uint8_t reg, uint8_t v) {
    set_flag(c, C, reg >= v);
    nz(c, static_cast<uint8_t>(reg - v));
}

void group1(Cpu6502& c, int aaa, int bbb) {  // ora and eor adc sta lda cmp sbc
    uint16_t ea = address(c, bbb, 1, aaa);
    // A store leaves before the read below, so on_read is not told of an address that is only
    // written.
    if (aaa == 4) {
        wr(c, ea, c.a);
        return;
    }
    uint8_t v = rd(c, ea);
    switch (aaa) {
    case 0: c.a = nz(c, c.a | v); break;
    case 1: c.a = nz(c, c.a & v); break;
    case 2: c.a = nz(c, c.a ^ v); break;
    case 3: adc(c, v); break;
    case 5: c.a = nz(c, v); break;
    case 6: compare(c, c.a, v); break;
    // Subtracts by adding the complement, with C meaning "no borrow": 5 - 3 with C set is 5 + $fc
    // + 1 = $102, which leaves 2 and C set.
    default: adc(c, static_cast<uint8_t>(~v)); break;
    }
}

uint8_t shift(Cpu6502& c, int aaa, uint8_t v) {  // asl rol lsr ror
    // Saved before set_flag replaces C with the bit shifted out; rol and ror feed the old carry in
    // at the other end.
    uint8_t carry_in = c.p & C;
    if (aaa < 2) {
        set_flag(c, C, v & 0x80);
        v = static_cast<uint8_t>(v << 1 | (aaa == 1 ? carry_in : 0));
    } else {
        set_flag(c, C, v & 1);
        v = static_cast<uint8_t>(v >> 1 | (aaa == 3 ? carry_in << 7 : 0));
    }
    return nz(c, v);
}

bool group2(Cpu6502& c, int aaa, int bbb) {  // asl rol lsr ror stx ldx dec inc
    if (bbb == 2 && aaa < 4) {
        c.a = shift(c, aaa, c.a);
        return true;
    }
    // Opcodes are refused before address() runs, so a refused one has consumed no operand bytes.
    if (bbb == 0 && aaa != 5) return false;
    if (bbb == 4 || bbb == 6) return false;
    int mode = bbb == 0 ? 2 : bbb;
    uint16_t ea = address(c, mode, 2, aaa);
    if (aaa == 4) {
        wr(c, ea, c.x);
        return true;
    }
    if (aaa == 5) {
        c.x = nz(c, rd(c, ea));
        return true;
    }
    uint8_t v = rd(c, ea);
    if (aaa < 4) v = shift(c, aaa, v);
    else v = nz(c, static_cast<uint8_t>(aaa == 6 ? v - 1 : v + 1));
    wr(c, ea, v);
    return true;
}

bool group0(Cpu6502& c, int aaa, int bbb) {  // bit jmp sty ldy cpy cpx
    if (bbb == 4 || bbb == 6 || (bbb == 7 && aaa != 5) || (bbb == 5 && aaa != 4 && aaa != 5)) return false;
    if (aaa == 2 && bbb == 3) {
        c.pc = fetch16(c);
        return true;
    }
    if (aaa == 3 && bbb == 3) {
        uint16_t ptr = fetch16(c);
        // The high byte is read without a carry into the page, as on the NMOS 6502: jmp ($10ff)
        // takes its target from $10ff and $1000.
        uint16_t hi = static_cast<uint16_t>((ptr & 0xff00) | ((ptr + 1) & 0xff));
        c.pc = static_cast<uint16_t>(rd(c, ptr) | rd(c, hi) << 8);
        return true;
    }
    if (aaa < 1 || (aaa == 1 && bbb != 1 && bbb != 3) || (aaa == 4 && bbb == 0)) return false;
    if (aaa == 2 || aaa == 3) return false;
    uint16_t ea = bbb == 0   ? c.pc++
                  : bbb == 1 ? fetch(c)
                  : bbb == 3 ? fetch16(c)
                  : bbb == 5 ? static_cast<uint8_t>(fetch(c) + c.x)
                             : static_cast<uint16_t>(fetch16(c) + c.x);
    switch (aaa) {
    case 1: {
        uint8_t v = rd(c, ea);
        // Only Z depends on A; N and V are copies of bits 7 and 6 of the operand.
        set_flag(c, Z, (c.a & v) == 0);
        set_flag(c, N, v & 0x80);
        set_flag(c, V, v & 0x40);
        return true;
    }
    case 4: wr(c, ea, c.y); return true;
    case 5: c.y = nz(c, rd(c, ea)); return true;
    case 6: compare(c, c.y, rd(c, ea)); return true;
    default: compare(c, c.x, rd(c, ea)); return true;
    }
}

// Has to run before the column decoder, which would misread some of these opcodes: $8a (txa) would
// reach group2 as aaa 4, bbb 2 and store X over the next program byte. On false, pc is still just
// past the opcode.
bool branch_or_single(Cpu6502& c, uint8_t op) {
    if ((op & 0x1f) == 0x10) {  // branches: flag selected by bits 7-6, value by bit 5
        static const uint8_t flags[4] = {N, V, C, Z};
        bool want = op & 0x20;
        // Fetched even when the branch is not taken, so that pc moves past it. The offset counts
        // from the next instruction: $fe (-2) branches to itself.
        int8_t off = static_cast<int8_t>(fetch(c));
        if (((c.p & flags[op >> 6]) != 0) == want) c.pc = static_cast<uint16_t>(c.pc + off);
        return true;
    }
    switch (op) {
    case 0x00: c.jammed = true; return true;  // brk: nothing in this machine answers it
    case 0x20: {
        uint16_t t = fetch16(c);
        // The address of the last byte of the jsr, since rts adds one: a jsr at $1000 pushes $1002
        // and resumes at $1003.
        uint16_t ret = static_cast<uint16_t>(c.pc - 1);
        push(c, static_cast<uint8_t>(ret >> 8));
        push(c, static_cast<uint8_t>(ret & 0xff));
        c.pc = t;
        return true;
    }
    case 0x40: {
        // Status was pushed last, so it comes off first. Unlike rts, the address is used as it
        // stands.
        c.p = static_cast<uint8_t>(pull(c) | U);
        uint16_t lo = pull(c);
        c.pc = static_cast<uint16_t>(lo | pull(c) << 8);
        return true;
    }
    case 0x60: {
        uint16_t lo = pull(c);
        c.pc = static_cast<uint16_t>((lo | pull(c) << 8) + 1);
        return true;
    }
    case 0x08: push(c, c.p | B | U); return true;
    case 0x28: c.p = static_cast<uint8_t>(pull(c) | U); return true;
    case 0x48: push(c, c.a); return true;
    case 0x68: c.a = nz(c, pull(c)); return true;
    case 0x88: c.y = nz(c, static_cast<uint8_t>(c.y - 1)); return true;
    case 0xa8: c.y = nz(c, c.a); return true;
    case 0xc8: c.y = nz(c, static_cast<uint8_t>(c.y + 1)); return true;
    case 0xe8: c.x = nz(c, static_cast<uint8_t>(c.x + 1)); return true;
    case 0x18: set_flag(c, C, false); return true;
    case 0x38: set_flag(c, C, true); return true;
    case 0x58: set_flag(c, I, false); return true;
    case 0x78: set_flag(c, I, true); return true;
    case 0x98: c.a = nz(c, c.y); return true;
    case 0xb8: set_flag(c, V, false); return true;
    case 0xd8: set_flag(c, D, false); return true;
    case 0xf8: set_flag(c, D, true); return true;
    case 0x8a: c.a = nz(c, c.x); return true;
    // txs sets no flags, unlike the other register transfers here.
    case 0x9a: c.sp = c.x; return true;
    case 0xaa: c.x = nz(c, c.a); return true;
    case 0xba: c.x = nz(c, c.sp); return true;
    case 0xca: c.x = nz(c, static_cast<uint8_t>(c.x - 1)); return true;
    case 0xea: return true;
    default: return false;
    }
}

}  // namespace

// Runs one instruction. Each counts as 4 cycles whatever its kind, so c.cycles is a rough measure,
// not exact timing. An opcode no decoder accepts sets jammed.
void cpu_step(Cpu6502& c) {
    uint8_t op = fetch(c);
    c.cycles += 4;
    if (branch_or_single(c, op)) return;
    int aaa = op >> 5, bbb = (op >> 2) & 7, cc = op & 3;
    bool ok = false;
    if (cc == 1) {
        // $89 would be sta with an immediate operand, a store into the program itself.
        ok = !(aaa == 4 && bbb == 2);
        if (ok) group1(c, aaa, bbb);
    } else if (cc == 2) ok = group2(c, aaa, bbb);
    else if (cc == 0) ok = group0(c, aaa, bbb);
    if (!ok) c.jammed = true;
}

// True only when the routine comes back with its stack balanced; false when the CPU jams,
// outside() rejects pc or the steps run out. Memory, cycles and status flags carry over from
// before the call.
bool cpu_call(Cpu6502& c, uint16_t addr, uint8_t a, uint8_t x, uint8_t y, bool as_interrupt, long max_steps,
              const std::function<bool(uint16_t)>& outside) {
    // The routine returns to the sentinel address, which the run never
    // executes: it stops there once the stack is back where it started.
    const uint16_t sentinel = 0x0001;
    c.sp = 0xff;
    if (as_interrupt) {
        // What the interrupt pushes (return address itself, status), then
        // what the system's entry code pushes: A, X, Y.
        push(c, static_cast<uint8_t>(sentinel >> 8));
        push(c, static_cast<uint8_t>(sentinel & 0xff));
        push(c, c.p);
        push(c, a);
        push(c, x);
        // Six pushes take sp from $ff to $f9; the handler has to pull Y, X and A and end with rti
        // to bring it back.
        push(c, y);
    } else {
        // JSR pushes the address of its last byte; RTS adds one.
        push(c, static_cast<uint8_t>((sentinel - 1) >> 8));
        push(c, static_cast<uint8_t>((sentinel - 1) & 0xff));
    }
    c.a = a;
    c.x = x;
    c.y = y;
    c.pc = addr;
    c.jammed = false;
    for (long i = 0; i < max_steps; ++i) {
        // Tested before outside(), which is therefore not asked about the sentinel after a proper
        // return. As the test precedes each step, a routine of n instructions needs max_steps of
        // at least n + 1.
        if (c.pc == sentinel && c.sp == 0xff) return true;
        if (outside && outside(c.pc)) return false;
        cpu_step(c);
        if (c.jammed) return false;
    }
    return false;
}

}  // namespace sid
