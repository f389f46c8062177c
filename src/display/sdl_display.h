#pragma once
// What the SDL host's files share: the window's state and the steps one file
// does for another. sdl_window.cpp opens the window and presents the frames,
// sdl_input.cpp turns the window's messages into each step's input,
// sdl_drivers.cpp picks the video path (the GPU where one really draws,
// else the window's own surface) and sdl_process.cpp handles the clock,
// termination signals, start-up work and the error box. Seen by those files
// only.
#include <SDL.h>

#include <chrono>

#include "display/even_scaling.h"
#include "display/host_input.h"
#include "display/row_converters.h"

namespace sdl_host {

struct DisplayState {
    SDL_Window* window = nullptr;
    // Only where a GPU draws: the software path converts straight into the
    // window's own surface, with no renderer or texture.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The picture enlarged by a whole factor, nearest neighbour, from which
    // the GPU takes the final size linearly ("sharp bilinear"): every source
    // pixel keeps its size and its edges stay sharp. None at a whole factor.
    SDL_Texture* enlarged = nullptr;
    RowConverter converter = nullptr;
    int width = 0;
    int height = 0;
    int active = 1;  // frames are shown only while the window has focus
    HostInput input;
    bool left_held_from_start = false;    // down when the window opened: SDL reports no release
    bool escape_held_from_start = false;  // likewise, for Escape where SDL did not see it down
    int window_w = 0;                     // the window size the picture was last fitted to
    int window_h = 0;
    PictureRect picture{};
    PictureScaler scaler;
    bool resend = true;  // the next frame paints the borders and sends everything (software path)
    std::chrono::steady_clock::time_point next_frame{};
};

extern DisplayState display;  // the one window, from display_open to display_close

// sdl_window.cpp: the window made, fitted to its size, switched between full
// screen and a window (Alt+Enter), and torn down.
bool create_window(const char* title);
bool open_software_path();
void fit_to_window();
void toggle_window_mode();
void release_renderer();
// The converter for a pixel format, matched against the table by storage
// bits and masks; nullptr for a format outside it.
RowConverter converter_for(Uint32 format);

// sdl_drivers.cpp: the video path.
// SDL falls back to drivers that show nothing (offscreen) when no display
// answers; those stand in for a display only when asked for by name.
bool shows_nothing_unasked();
// The window with a GPU renderer where one is worth having, else with its
// own surface; false when neither opens.
bool open_window(const char* title);
// The whole-factor enlargement for the picture's size on the GPU path.
void prepare_enlarged();

// sdl_input.cpp: the window's waiting messages handled, and the switches
// already down as the window opened.
void pump_events();
void seed_held_switches();

}  // namespace sdl_host
