// Kept apart from the rest of the host: on Windows <SDL_opengl.h> brings
// <windows.h>, whose VK_* macros would clash with the key names of
// base/platform.h.
#include "display/software_renderer.h"

#include <SDL_opengl.h>

#include <cstring>

namespace {

// GL_RENDERER of the context current on this thread names a rasterizer on the CPU.
bool current_gl_renders_in_software() {
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get_string ? reinterpret_cast<const char*>(get_string(GL_RENDERER)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software") ||
                    std::strstr(name, "GDI Generic"));
}

// The machine's GL, asked through a hidden window of its own. Wine's Direct3D
// runs on that GL but names the adapter after a made-up card, so only the GL
// tells.
bool machine_gl_renders_in_software() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    bool software = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        software = current_gl_renders_in_software();
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return software;
}

}  // namespace

bool renders_in_emulated_hardware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (std::strncmp(info.name, "opengl", 6) == 0) return current_gl_renders_in_software();
    if (std::strncmp(info.name, "direct3d", 8) == 0) return machine_gl_renders_in_software();
    return false;
}
