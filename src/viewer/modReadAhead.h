#pragma once

// Reading ahead around the pages on screen.
namespace viewer {

// A new list: whatever is under way is dropped.
void CancelReadAhead();

}  // namespace viewer
