#pragma once

#include <cstdint>

// The plain rule of the previous-comic and next-comic commands.
namespace mainwindow {

enum class ComicStep { Previous, Next };

// Where the command goes among `count` (at least 1) comics in their sorted order, the open one
// at `current` (-1 when it is not among them): the neighbour, wrapping at both ends; the first
// when the open one is not there.
int32_t NeighbourComicPosition(ComicStep step, int32_t current, int32_t count);

}  // namespace mainwindow
