#pragma once

// Keeps the screen saver and the display power-off from starting while a slideshow turns the
// pages: the desktop counts the user as active, and the pointer does not move.
namespace SimulateMouseMove {

void SendNullMouseMove();

}  // namespace SimulateMouseMove
