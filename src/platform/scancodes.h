// Key codes as the game knows them. Bindings and "keys.dat" use the
// DirectInput scan-code numbering (Escape 1, up arrow 200, right Ctrl 157,
// ...), text entry uses Windows virtual-key codes; SDL reports USB-style
// scancodes and layout keycodes, so both are translated here.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

namespace vx {

// The DirectInput scan code of the key at this position; 0 for keys the
// numbering has no code for.
uint8_t DirectInputScanCode(SDL_Scancode sc);

// The Windows virtual-key code of a key event; 0 for keys without one.
// Letters follow the layout (a German Z key gives 'Z'), and so do the
// punctuation keys of the US and German layouts (by the character the key
// types: "-" is 189 on both); digits, the keypad and the rest go by the key's
// position, as does punctuation whose character says nothing.
int VirtualKeyCode(SDL_Scancode sc, SDL_Keycode sym);

}  // namespace vx
