// The yardsticks the whole program's CPU is measured against: a presenter
// that shows a full 800 x 600 frame 60 times a second and does nothing else.
//   floor_presenter          converts the frame straight into SDL's window
//                            surface and updates it (no renderer, no
//                            texture, no clear): the floor of any presenter.
//                            In a larger window the picture takes the size
//                            the program gives it, by the cheapest means:
//                            nearest neighbour, a repeated row copied
//   floor_presenter renderer the same frame through SDL's software renderer
//                            and a streaming texture, scaled to fit
// Runs until SIGTERM or SIGINT, in the same borderless desktop-sized window
// the program opens.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "display/row_converters.h"

namespace {

volatile std::sig_atomic_t stop = 0;
void on_signal(int) { stop = 1; }

constexpr int W = 800, H = 600;

// Nearest neighbour into 32-bit rows: a column table, repeated rows copied.
void nearest(const std::vector<uint32_t>& frame, const PictureRect& r, uint8_t* target, int pitch) {
    static std::vector<int> column;
    column.resize(static_cast<std::size_t>(r.w));
    for (int x = 0; x < r.w; ++x) column[static_cast<std::size_t>(x)] = x * W / r.w;
    int last = -1;
    for (int y = 0; y < r.h; ++y, target += pitch) {
        const int source = y * H / r.h;
        auto* out = reinterpret_cast<uint32_t*>(target);
        if (source == last) {
            std::memcpy(out, target - pitch, static_cast<std::size_t>(r.w) * 4);
            continue;
        }
        const uint32_t* in = frame.data() + source * W;
        for (int x = 0; x < r.w; ++x) out[x] = in[column[static_cast<std::size_t>(x)]];
        last = source;
    }
}

RowConverter converter_for(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a)) return nullptr;
    return choose_row_converter({static_cast<int>(SDL_BYTESPERPIXEL(format)) * 8, r, g, b});
}

}  // namespace

int main(int argc, char** argv) {
    const bool renderer_path = argc > 1 && std::strcmp(argv[1], "renderer") == 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the surface itself, not a GL texture behind it
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desktop.w,
                                          desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (!window) return 1;

    std::vector<uint32_t> frame(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            frame[static_cast<std::size_t>(y * W + x)] = static_cast<uint32_t>(x ^ y) * 0x010203u;

    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    if (renderer_path) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H)
                           : nullptr;
        if (!texture) return 1;
    }

    auto next = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds interval{16'666'667};
    while (!stop) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        if (renderer_path) {
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
            const PictureRect r = fit_picture(ow, oh, W, H);
            SDL_UpdateTexture(texture, nullptr, frame.data(), W * 4);
            SDL_RenderClear(renderer);
            const SDL_Rect dst{r.x, r.y, r.w, r.h};
            SDL_RenderCopy(renderer, texture, nullptr, &dst);
            SDL_RenderPresent(renderer);
        } else {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            RowConverter convert = surface ? converter_for(surface->format->format) : nullptr;
            if (!convert) return 1;
            const PictureRect r = fit_picture(surface->w, surface->h, W, H);
            auto* row = static_cast<uint8_t*>(surface->pixels) + r.y * surface->pitch + r.x * 4;
            if (r.w == W) {
                for (int y = 0; y < H; ++y, row += surface->pitch) convert(frame.data() + y * W, row, W);
            } else if (convert == convert_copy32) {
                nearest(frame, r, row, surface->pitch);
            } else {
                return 1;  // scaling into other formats is not measured
            }
            const SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_UpdateWindowSurfaceRects(window, &rect, 1);
        }
        next += interval;
        const auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
