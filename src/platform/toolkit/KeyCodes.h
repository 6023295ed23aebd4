#pragma once

// The Windows virtual-key codes the program stores, compares and sends: one table, so every window
// and test names a key the same way. Backspace, Tab, Enter and Escape are also the characters a
// KeyPress handler gets for those keys, and Ctrl+Enter gives the line feed.
namespace tk::vk {

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kLineFeed = 10;  // a character only: no key has this code
inline constexpr int kEnter = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kDelete = 46;
inline constexpr int kP = 80;
inline constexpr int kKeypadPlus = 107;
inline constexpr int kKeypadMinus = 109;
inline constexpr int kF2 = 113;
inline constexpr int kPlus = 187;  // the main keyboard's "=" / "+" key
inline constexpr int kMinus = 189;

}  // namespace tk::vk
