#pragma once

#include <Qt>
#include <optional>

#include "platform/toolkit/Cursor.h"

namespace tk::qt {

// The theme's cursor for a named shape; nullopt for a cursor drawn from its picture.
inline std::optional<Qt::CursorShape> ThemeCursorFor(CursorShape shape) {
  switch (shape) {
    case CursorShape::Hidden:
      return Qt::BlankCursor;
    case CursorShape::OpenHand:
      return Qt::OpenHandCursor;
    case CursorShape::ClosedHand:
      return Qt::ClosedHandCursor;
    case CursorShape::PointingHand:
      return Qt::PointingHandCursor;
    case CursorShape::Picture:
      break;
  }
  return std::nullopt;
}

}  // namespace tk::qt
