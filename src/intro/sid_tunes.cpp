/*
 * Fills a table that points at the embedded tune images without copying them, and switches the
 * player between its entries; until record_sid_tunes has run the images are null and select_tune
 * starts nothing.
 */
#include "intro/sid_tunes.h"

#include "base/assets.h"

void record_sid_tunes(SidTunes& tunes) {
    // Slot 0 is filler, so tune n sits at index n; sizes must keep the same order.
    const unsigned char* images[13] = {nullptr,      asset_sid_1,  asset_sid_2, asset_sid_3, asset_sid_4,
                                       asset_sid_5,  asset_sid_6,  asset_sid_7, asset_sid_8, asset_sid_9,
                                       asset_sid_10, asset_sid_11, asset_sid_12};
    const std::size_t sizes[13] = {0,
                                   asset_sid_1_size,
                                   asset_sid_2_size,
                                   asset_sid_3_size,
                                   asset_sid_4_size,
                                   asset_sid_5_size,
                                   asset_sid_6_size,
                                   asset_sid_7_size,
                                   asset_sid_8_size,
                                   asset_sid_9_size,
                                   asset_sid_10_size,
                                   asset_sid_11_size,
                                   asset_sid_12_size};
    // Subtune 0 is the first song: load_tune adds 1 for the library.
    for (int n = 1; n <= 12; ++n) tunes.sid_tunes[n] = {images[n], static_cast<int32_t>(sizes[n]), 0};
}

void select_tune(SidPlayer& player, const SidTunes& tunes, int n) {
    sid_stop(player);
    if (n < 1 || n > 12) return;  // any other number only stops
    const SidTune& t = tunes.sid_tunes[n];
    sid_play(player, t.image, t.size, t.subtune);
    // The output opens paused; if none opened, the stream is 0 and this does nothing.
    sid_resume(player);
}

void stop_tune(SidPlayer& player) { sid_stop(player); }
