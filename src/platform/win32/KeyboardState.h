#pragma once

#include <cstdint>
#include <functional>

// The state of the keyboard's lock keys, in the form the program's code expects.
namespace platform {

constexpr int kVkCapital = 20;

// As the Windows call of the same name: bit 0 set when the key is toggled on, the sign bit
// set while it is held down. Only Caps Lock is known; on X11 it comes from the keyboard
// extension, elsewhere (Wayland, offscreen) the answer is 0.
int16_t GetKeyState(int virtualKey);

// Replaces the source of key states (tests); an empty function restores the real one.
void SetKeyStateSource(std::function<int16_t(int)> source);

}  // namespace platform
