// The host of the screenshot program: a machine with no window, no sound and
// a clock that stands still (its input is none: it steps nothing). Start-up
// work runs at once.
#include "base/platform.h"

double platform_seconds() { return 0.0; }
bool platform_termination_requested() { return false; }
void platform_hide_pointer() {}
void platform_begin_work(void (*work)(void* arg), void* arg) { work(arg); }
void platform_finish_work() {}
void platform_message_box(const char*, const char*) {}
void display_set_close_exits(int) {}
void display_configure(int, const char*, int, int) {}
int display_open(const char*, int, int) { return 1; }
int display_present(const uint32_t*, const uint8_t*) { return 1; }
void display_close() {}
int audio_open(int, int, AudioFill, void*) { return 0; }
void audio_pause(int, int) {}
int audio_pending_frames(int) { return 0; }
void audio_close(int) {}
