// platform/sdl/sdl_keys.h: SDL key events to the virtual-key codes the forms receive.
#pragma once

#include <SDL.h>

#include <cstdint>
#include "platform/platform.h"

namespace platform::sdl {

// The virtual-key code of a key as SDL reports it (symbol, scan code, Num Lock state).
// Letter keys give 'A'-'Z' by their Latin label, or by their place on a US keyboard when the
// layout puts a non-Latin symbol there (Cyrillic, Greek, ...); digit-row keys give '0'-'9'
// likewise. Keypad keys give the number codes with Num Lock on and the editing keys without.
// Every key gives a code: one the platform has no code for gets VK_UNMAPPED_BASE plus its scan
// code, or VK_NONE with no scan code either. Called by the SDL loop for every key event.
std::uint16_t VirtualKey(const SDL_Keysym& key);

}  // namespace platform::sdl
