#pragma once
// The XM player: one current module, mixed into an audio stream at 44100 Hz
// stereo 16-bit whenever the host pulls sound. Loaded, played, stopped and
// freed by the music control and the reader's MUTE button, all on the
// program's thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct openmpt_module;

constexpr int XM_RATE = 44100;
constexpr int XM_BLOCK_FRAMES = 884;    // one mixed block, 20 ms rounded up to a multiple of 4
constexpr int XM_POSITION_SLOTS = 128;  // recorded positions, 2.5 s: more than any host holds unheard

struct XmModuleDeleter {
    void operator()(openmpt_module* module) const;
};

struct XmPlayer {
    // The current module as loaded; the image stays the caller's and is read
    // again when a module that has been mixed from is played from the top.
    std::unique_ptr<openmpt_module, XmModuleDeleter> module;
    const uint8_t* image = nullptr;
    std::size_t image_size = 0;
    int mixed_from = 0;  // 1 once the mixer has advanced the module
    int channels = 0;

    // The note/instrument grid, copied out at load so the program's thread
    // never touches the module while the fill renders it.
    std::vector<int32_t> order_pattern;  // per order: pattern index, -1 for none
    std::vector<int32_t> pattern_start;  // per pattern: index of its row 0 in cells
    std::vector<int32_t> pattern_rows;   // per pattern: row count
    std::vector<uint16_t> cells;         // row-major, channels per row; the xm_pattern_cell value

    int stream = 0;  // audio stream id while playing, 0 otherwise
    // The mixer: the module above, the block being handed out and how much
    // of it is left. xm_play has them before audio_open, the fill while the
    // stream is open, xm_stop after audio_close.
    int16_t block[XM_BLOCK_FRAMES * 2] = {};
    int block_left = 0;  // frames of block not yet handed out
    // Shared with the fill: frames mixed and frames handed out since xm_play,
    // and the position (order << 16 | row) each block starts at, by block number.
    std::atomic<int64_t> frames_mixed{0};
    std::atomic<int64_t> frames_produced{0};
    std::atomic<uint32_t> block_position[XM_POSITION_SLOTS] = {};
};

// Loads a module from memory (the image stays the caller's); 1 on success.
// A failed load leaves no module.
int xm_load_from_memory(XmPlayer& player, const uint8_t* image, std::size_t size);
// Starts the current module from order 0, row 0; 0 without a module or audio device.
int xm_play(XmPlayer& player);
// Silences at once and ends playback; the module stays loaded.
void xm_stop(XmPlayer& player);
// Stops and frees the current module.
void xm_free(XmPlayer& player);
int xm_channel_count(const XmPlayer& player);
// Low byte: the note (0 none, 1..96 for C-0..B-7, 255 key-off); high byte:
// the instrument; at the order and row being heard now (0 while nothing plays).
uint16_t xm_pattern_cell(const XmPlayer& player, int channel);
