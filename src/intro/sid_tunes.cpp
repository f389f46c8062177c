#include "intro/sid_tunes.h"

void record_sid_tunes(SidTunes&) {}
void select_tune(SidPlayer& player, const SidTunes& tunes, int n) {
    sid_stop(player);
    if (n < 1 || n > 12) return;
    const SidTune& t = tunes.sid_tunes[n];
    sid_play(player, t.image, t.size, t.subtune);
    sid_resume(player);
}
void stop_tune(SidPlayer& player) { sid_stop(player); }
