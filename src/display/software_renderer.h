#pragma once
// Whether an SDL renderer draws on the CPU behind a hardware interface: GL on
// Mesa's llvmpipe or softpipe (as under Xvfb), or Direct3D on such a GL (as
// under Wine). SDL's own software path then costs several times less.
#include <SDL.h>

bool renders_in_emulated_hardware(SDL_Renderer* renderer);
