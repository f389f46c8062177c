// The XM player on libopenmpt. The stream's fill mixes block after block as
// the host asks and records the position each block starts at; the program's
// thread works out which block is being heard from what the host still holds,
// so the bars follow the sound and not the mixer.
#include "music/xm_player.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

#include "base/platform.h"

void XmModuleDeleter::operator()(openmpt_module* module) const { openmpt_module_destroy(module); }

namespace {

openmpt_module* open_module(const uint8_t* image, std::size_t size) {
    if (image == nullptr || size == 0) return nullptr;
    // The program writes no log: libopenmpt's messages and errors are dropped.
    openmpt_module* module = openmpt_module_create_from_memory2(
        image, size, openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr) return nullptr;
    openmpt_module_set_repeat_count(module, -1);  // the songs loop for as long as the reader runs
    // libopenmpt seeds its 16-bit dither noise at random, so every run would
    // play a song a little differently; without it a song is the same samples
    // on every run and host.
    openmpt_module_ctl_set_integer(module, "dither", 0);
    return module;
}

// libopenmpt counts notes from a C-0 one octave below the XM's C-0; key-off is 255 in both.
uint8_t xm_note(uint8_t note) {
    if (note == 255) return 255;
    return note >= 13 && note <= 108 ? static_cast<uint8_t>(note - 12) : 0;
}

void copy_grid(XmPlayer& p, openmpt_module* m) {
    const int32_t patterns = openmpt_module_get_num_patterns(m);
    p.order_pattern.assign(static_cast<std::size_t>(openmpt_module_get_num_orders(m)), -1);
    for (std::size_t o = 0; o < p.order_pattern.size(); ++o) {
        const int32_t pattern = openmpt_module_get_order_pattern(m, static_cast<int32_t>(o));
        if (pattern >= 0 && pattern < patterns) p.order_pattern[o] = pattern;  // skips the "+++" and "---" markers
    }
    p.pattern_start.assign(static_cast<std::size_t>(patterns), 0);
    p.pattern_rows.assign(static_cast<std::size_t>(patterns), 0);
    p.cells.clear();
    for (int32_t pat = 0; pat < patterns; ++pat) {
        const int32_t rows = openmpt_module_get_pattern_num_rows(m, pat);
        p.pattern_start[static_cast<std::size_t>(pat)] = static_cast<int32_t>(p.cells.size());
        p.pattern_rows[static_cast<std::size_t>(pat)] = rows;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < p.channels; ++c) {
                const uint8_t note =
                    openmpt_module_get_pattern_row_channel_command(m, pat, r, c, OPENMPT_MODULE_COMMAND_NOTE);
                const uint8_t ins =
                    openmpt_module_get_pattern_row_channel_command(m, pat, r, c, OPENMPT_MODULE_COMMAND_INSTRUMENT);
                p.cells.push_back(static_cast<uint16_t>(ins << 8 | xm_note(note)));
            }
        }
    }
}

uint32_t position_of(openmpt_module* m) {
    const auto order = static_cast<uint32_t>(openmpt_module_get_current_order(m));
    const auto row = static_cast<uint32_t>(openmpt_module_get_current_row(m));
    return (order & 0xFFFF) << 16 | (row & 0xFFFF);
}

// The next block, with the position it starts at recorded first.
void mix_block(XmPlayer& p) {
    const int64_t mixed = p.frames_mixed.load(std::memory_order_relaxed);
    p.block_position[mixed / XM_BLOCK_FRAMES % XM_POSITION_SLOTS].store(position_of(p.module.get()),
                                                                        std::memory_order_relaxed);
    const std::size_t got = openmpt_module_read_interleaved_stereo(p.module.get(), XM_RATE, XM_BLOCK_FRAMES, p.block);
    std::fill(p.block + got * 2, p.block + XM_BLOCK_FRAMES * 2, int16_t{0});
    p.block_left = XM_BLOCK_FRAMES;
    p.frames_mixed.store(mixed + XM_BLOCK_FRAMES, std::memory_order_release);  // publishes the position above
}

// The stream's fill, on the host's audio thread.
void mix(void* source, int16_t* samples, int frames) {
    XmPlayer& p = *static_cast<XmPlayer*>(source);
    for (int done = 0; done < frames;) {
        if (p.block_left == 0) mix_block(p);
        const int n = std::min(frames - done, p.block_left);
        const int16_t* from = p.block + (XM_BLOCK_FRAMES - p.block_left) * 2;
        std::copy(from, from + n * 2, samples + done * 2);
        p.block_left -= n;
        done += n;
    }
    p.frames_produced.fetch_add(frames, std::memory_order_release);
}

}  // namespace

int xm_load_from_memory(XmPlayer& p, const uint8_t* image, std::size_t size) {
    xm_free(p);
    openmpt_module* module = open_module(image, size);
    if (module == nullptr) return 0;
    p.module.reset(module);
    p.image = image;
    p.image_size = size;
    p.mixed_from = 0;
    p.channels = openmpt_module_get_num_channels(module);
    copy_grid(p, module);
    return 1;
}

int xm_play(XmPlayer& p) {
    xm_stop(p);
    if (!p.module) return 0;
    if (p.mixed_from) {
        // A fresh copy starts at order 0, row 0 with the default speed and tempo and no voices left over.
        openmpt_module* fresh = open_module(p.image, p.image_size);
        if (fresh == nullptr) return 0;
        p.module.reset(fresh);
        p.mixed_from = 0;
    }
    p.frames_mixed.store(0, std::memory_order_relaxed);
    p.frames_produced.store(0, std::memory_order_relaxed);
    mix_block(p);  // the first block before the output starts: order 0, row 0 is heard from the first call
    p.mixed_from = 1;
    p.stream = audio_open(XM_RATE, 2, mix, &p);
    if (p.stream == 0) return 0;
    audio_pause(p.stream, 0);
    return 1;
}

void xm_stop(XmPlayer& p) {
    if (p.stream == 0) return;
    audio_close(p.stream);  // silent now, and the fill has finished
    p.stream = 0;
}

void xm_free(XmPlayer& p) {
    xm_stop(p);
    p.module.reset();
    p.image = nullptr;
    p.image_size = 0;
    p.channels = 0;
    p.order_pattern.clear();
    p.pattern_start.clear();
    p.pattern_rows.clear();
    p.cells.clear();
}

int xm_channel_count(const XmPlayer& p) { return p.module ? p.channels : 0; }

uint16_t xm_pattern_cell(const XmPlayer& p, int channel) {
    if (p.stream == 0 || channel < 0 || channel >= p.channels) return 0;
    // Read in this order, a fill in between can only make the answer early,
    // never past the blocks mixed.
    const int64_t produced = p.frames_produced.load(std::memory_order_acquire);
    const int64_t heard = std::max<int64_t>(0, produced - audio_pending_frames(p.stream));
    const int64_t last = p.frames_mixed.load(std::memory_order_acquire) / XM_BLOCK_FRAMES - 1;
    if (last < 0) return 0;
    const int64_t number = std::min(heard / XM_BLOCK_FRAMES, last);
    const uint32_t position = p.block_position[number % XM_POSITION_SLOTS].load(std::memory_order_relaxed);
    const auto order = static_cast<std::size_t>(position >> 16);
    const auto row = static_cast<int32_t>(position & 0xFFFF);
    if (order >= p.order_pattern.size() || p.order_pattern[order] < 0) return 0;
    const auto pattern = static_cast<std::size_t>(p.order_pattern[order]);
    if (row >= p.pattern_rows[pattern]) return 0;
    return p.cells[static_cast<std::size_t>(p.pattern_start[pattern] + row * p.channels + channel)];
}
