/*
 * Lets callers ask for SDL video without starting it twice.
 */
#include "platform/ui/video.h"

#include <SDL.h>

namespace ui {

bool EnsureVideoStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

}  // namespace ui
