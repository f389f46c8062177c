#include "intro/sid_player.h"

void sid_play(SidPlayer&, const uint8_t*, int32_t, uint8_t) {}
void sid_resume(SidPlayer&) {}
void sid_stop(SidPlayer&) {}
