// The SDL host's video path: a GPU renderer where one really draws (none
// under Xvfb's emulated GL or without a render node), else the window's own
// surface, and SDL's stand-in drivers only when asked for by name.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "display/sdl_display.h"
#include "display/software_renderer.h"

namespace sdl_host {
namespace {

// The texture format for the GPU path: the window's own when the renderer
// takes it, so its copy to the window changes no format; otherwise the
// renderer's first format in the table.
bool choose_texture_format(Uint32& chosen) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(display.renderer, &info) != 0) return false;
    const Uint32 own = SDL_GetWindowPixelFormat(display.window);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == own && converter_for(own)) chosen = own;
    }
    for (Uint32 i = 0; i < info.num_texture_formats && chosen != own; ++i) {
        if (converter_for(info.texture_formats[i])) {
            chosen = info.texture_formats[i];
            break;
        }
    }
    display.converter = converter_for(chosen);
    return display.converter != nullptr;
}

// Whether a GPU renderer is worth trying. GL emulated on the CPU (as under
// Xvfb) costs several times the software path, and merely trying it loads
// the GL library and starts its worker threads for the whole run, so the
// answer comes before any renderer is made. A renderer named in
// SDL_RENDER_DRIVER is always tried.
bool gpu_worth_trying() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return std::strcmp(asked, "software") != 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::strcmp(forced, "0") != 0) return false;
#ifdef __linux__
    // Without a render node, GL can only run on the CPU.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

bool open_gpu_path() {
    display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!display.renderer) return false;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (!choose_texture_format(format)) return false;
    display.texture =
        SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_STREAMING, display.width, display.height);
    if (!display.texture) return false;
    SDL_SetTextureBlendMode(display.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(display.texture, SDL_ScaleModeNearest);
    return true;
}

}  // namespace

bool shows_nothing_unasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also set by the environment variable
    const std::size_t length = std::strlen(driver);
    for (const char* name = asked; name != nullptr && *name != 0;) {
        const char* end = std::strchr(name, ',');
        const std::size_t n = end ? static_cast<std::size_t>(end - name) : std::strlen(name);
        if (n == length && SDL_strncasecmp(name, driver, n) == 0) return false;
        name = end ? end + 1 : nullptr;
    }
    return true;
}

// Without target textures the GPU scales by nearest neighbour alone.
void prepare_enlarged() {
    if (display.enlarged) SDL_DestroyTexture(display.enlarged);
    display.enlarged = nullptr;
    SDL_RendererInfo info;
    const int factor = (display.picture.w + display.width - 1) / display.width;
    if (factor * display.width == display.picture.w || SDL_GetRendererInfo(display.renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return;
    Uint32 format = 0;
    SDL_QueryTexture(display.texture, &format, nullptr, nullptr, nullptr);
    display.enlarged = SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_TARGET, factor * display.width,
                                         factor * display.height);
    if (!display.enlarged) return;
    SDL_SetTextureBlendMode(display.enlarged, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(display.enlarged, SDL_ScaleModeLinear);
}

bool open_window(const char* title) {
    if (!create_window(title)) return false;
    const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (gpu_worth_trying()) {
        if (open_gpu_path() && (asked || !renders_in_emulated_hardware(display.renderer))) return true;
        // A GPU renderer that failed or turned out to run on the CPU: drop
        // it with its window and the video system, whose connection to the
        // display keeps the GL's worker threads and memory, and start afresh.
        release_renderer();
        SDL_DestroyWindow(display.window);
        display.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
#ifdef __GLIBC__
        malloc_trim(0);  // and give back the memory it freed
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !create_window(title)) return false;
    }
    return open_software_path();
}

}  // namespace sdl_host
