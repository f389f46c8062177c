#include "music/xm_player.h"

int xm_load_from_memory(XmPlayer& player, const uint8_t*, std::size_t) { return player.loaded = 0; }
int xm_play(XmPlayer&) { return 0; }
void xm_stop(XmPlayer&) {}
void xm_free(XmPlayer& player) { player.loaded = 0; }
int xm_channel_count(const XmPlayer&) { return 0; }
uint16_t xm_pattern_cell(const XmPlayer&, int) { return 0; }
