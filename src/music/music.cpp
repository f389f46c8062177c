#include "music/music.h"

#include "app/veldrane.h"

void record_xm_modules(Music&) {}
void set_bar_colours(Music&) {}
void reset_bars(Music& music) {
    for (double& top : music.bar_top) top = 147.0;
}
void start_song(Veldrane&, int) {}
void spectrum_frame(Veldrane&) {}
void draw_song_scroller(Veldrane&) {}
