// gui/sdl/sdl_keys.h: SDL key symbols to the virtual-key codes the forms receive.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace gui::sdl {

// The virtual-key code for an SDL key, or 0 for a key the forms never see. Letters give their
// capital's code whatever Shift or Caps Lock. Called by the SDL message loop for every key event.
std::uint16_t VirtualKey(SDL_Keycode sym);

}  // namespace gui::sdl
