#pragma once
// The XM player: one current module, mixed on a thread of its own into an
// audio stream at 44100 Hz stereo 16-bit.
#include <cstddef>
#include <cstdint>

struct XmPlayer {
    int loaded = 0;  // stand-in until the libopenmpt player lands
};

// Loads a module from memory (the image stays the caller's); 1 on success.
int xm_load_from_memory(XmPlayer& player, const uint8_t* image, std::size_t size);
// Starts the current module from order 0, row 0; 0 without a module or audio device.
int xm_play(XmPlayer& player);
// Silences at once and ends playback; the module stays loaded.
void xm_stop(XmPlayer& player);
// Stops and frees the current module.
void xm_free(XmPlayer& player);
int xm_channel_count(const XmPlayer& player);
// Low byte: the note (0 none, 1..96 for C-0..B-7, 255 key-off); high byte:
// the instrument; at the order and row being heard now.
uint16_t xm_pattern_cell(const XmPlayer& player, int channel);
