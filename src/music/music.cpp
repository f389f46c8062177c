// Which of the four reader tunes plays.
#include "music/music.h"

#include "base/assets.h"

void record_xm_modules(Music& music) {
    const unsigned char* images[5] = {nullptr, asset_xm_1, asset_xm_2, asset_xm_3, asset_xm_4};
    const std::size_t sizes[5] = {0, asset_xm_1_size, asset_xm_2_size, asset_xm_3_size, asset_xm_4_size};
    for (int n = 1; n <= 4; ++n) {
        music.xm_images[n] = images[n];
        music.xm_sizes[n] = static_cast<int32_t>(sizes[n]);
    }
}

void start_song(Music& music, XmPlayer& xm, int n) {
    xm_stop(xm);
    xm_free(xm);
    if (n >= 1 && n <= 4) {
        xm_load_from_memory(xm, music.xm_images[n], static_cast<std::size_t>(music.xm_sizes[n]));
        xm_play(xm);
    }
    music.song_channels = xm_channel_count(xm);  // 0 when the load failed: the bars read nothing
}
