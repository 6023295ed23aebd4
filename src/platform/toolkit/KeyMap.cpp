/*
 * Translates a key event through three independent functions: one for the key code, one for the
 * shift mask, one for the character. The key code comes from a fixed order of attempts, where the
 * first hit wins: place in the digit row, ranges computed by offset, the lookup tables, then place
 * in the letter rows. The character does not depend on that code; it is worked out from the Qt
 * key, the modifiers and the typed text. Nothing but the constant tables is kept between calls.
 */
#include "platform/toolkit/KeyMap.h"

#include <string>
#include <unordered_map>

#include <Qt>

#include "platform/TextEncoding.h"

namespace tk {
namespace {

// Consulted after the digit row and the computed ranges, so the shifted digits count when
// DigitRowCode found nothing: with key code 0, Key_Exclam still gives 49, the code of "1".
const std::unordered_map<int, int>& MainKeys() {
  static const std::unordered_map<int, int> table = {
      {Qt::Key_Backspace, 8},
      {Qt::Key_Tab, 9},
      {Qt::Key_Backtab, 9},
      {Qt::Key_Clear, 12},
      {Qt::Key_Return, 13},
      {Qt::Key_Enter, 13},
      {Qt::Key_Shift, 16},
      {Qt::Key_Control, 17},
      {Qt::Key_Alt, 18},
      {Qt::Key_AltGr, 18},
      {Qt::Key_Pause, 19},
      {Qt::Key_CapsLock, 20},
      {Qt::Key_Escape, 27},
      {Qt::Key_Space, 32},
      {Qt::Key_PageUp, 33},
      {Qt::Key_PageDown, 34},
      {Qt::Key_End, 35},
      {Qt::Key_Home, 36},
      {Qt::Key_Left, 37},
      {Qt::Key_Up, 38},
      {Qt::Key_Right, 39},
      {Qt::Key_Down, 40},
      {Qt::Key_Select, 41},
      {Qt::Key_Execute, 43},
      {Qt::Key_Print, 44},
      {Qt::Key_Insert, 45},
      {Qt::Key_Delete, 46},
      {Qt::Key_Help, 47},
      {Qt::Key_Meta, 91},
      {Qt::Key_Super_L, 91},
      {Qt::Key_Super_R, 92},
      {Qt::Key_Menu, 93},
      {Qt::Key_Sleep, 95},
      {Qt::Key_NumLock, 144},
      {Qt::Key_ScrollLock, 145},
      {Qt::Key_Back, 166},
      {Qt::Key_Forward, 167},
      {Qt::Key_Refresh, 168},
      {Qt::Key_Stop, 169},
      {Qt::Key_Search, 170},
      {Qt::Key_Favorites, 171},
      {Qt::Key_HomePage, 172},
      {Qt::Key_VolumeMute, 173},
      {Qt::Key_VolumeDown, 174},
      {Qt::Key_VolumeUp, 175},
      {Qt::Key_MediaNext, 176},
      {Qt::Key_MediaPrevious, 177},
      {Qt::Key_MediaStop, 178},
      {Qt::Key_MediaPlay, 179},
      {Qt::Key_MediaTogglePlayPause, 179},
      {Qt::Key_LaunchMail, 180},
      // Punctuation keys by the key they sit on (US layout), shifted or not.
      {Qt::Key_Semicolon, 186},
      {Qt::Key_Colon, 186},
      {Qt::Key_Equal, 187},
      {Qt::Key_Plus, 187},
      {Qt::Key_Comma, 188},
      {Qt::Key_Less, 188},
      {Qt::Key_Minus, 189},
      {Qt::Key_Underscore, 189},
      {Qt::Key_Period, 190},
      {Qt::Key_Greater, 190},
      {Qt::Key_Slash, 191},
      {Qt::Key_Question, 191},
      {Qt::Key_QuoteLeft, 192},
      {Qt::Key_AsciiTilde, 192},
      {Qt::Key_BracketLeft, 219},
      {Qt::Key_BraceLeft, 219},
      {Qt::Key_Backslash, 220},
      {Qt::Key_Bar, 220},
      {Qt::Key_BracketRight, 221},
      {Qt::Key_BraceRight, 221},
      {Qt::Key_Apostrophe, 222},
      {Qt::Key_QuoteDbl, 222},
      // Shifted digits.
      {Qt::Key_ParenRight, 48},
      {Qt::Key_Exclam, 49},
      {Qt::Key_At, 50},
      {Qt::Key_NumberSign, 51},
      {Qt::Key_Dollar, 52},
      {Qt::Key_Percent, 53},
      {Qt::Key_AsciiCircum, 54},
      {Qt::Key_Ampersand, 55},
      {Qt::Key_Asterisk, 56},
      {Qt::Key_ParenLeft, 57},
  };
  return table;
}

// Searched before MainKeys, and for keypad keys only, because both tables hold the same Qt keys:
// Key_Plus is 107 here and 187 there. A keypad key missing here, such as Key_Enter, falls through
// to MainKeys.
const std::unordered_map<int, int>& KeypadKeys() {
  static const std::unordered_map<int, int> table = {
      {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
      {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
  };
  return table;
}

// X11 key codes (evdev codes + 8) of the digit row, "1" to "0", and of the three letter rows.
constexpr int kDigitRowFirst = 10, kDigitRowLast = 19;
struct LetterRow {
  int first;
  const char* letters;  // by position, as on a US keyboard
};
constexpr LetterRow kLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

// "0" sits after "9", so the last key is handled apart: 10 gives '1' (49), 15 gives '6' (54), 19
// gives '0' (48). No digit has code 0, which leaves 0 free to mean "not in this row".
int DigitRowCode(int x11Keycode) {
  if (x11Keycode < kDigitRowFirst || x11Keycode > kDigitRowLast) return 0;
  return x11Keycode == kDigitRowLast ? '0' : '1' + (x11Keycode - kDigitRowFirst);
}

// Key code 40 lies past the ten letters of the first row (40 - 24 = 16), then 40 - 38 = 2 picks
// 'D' (68) in the second.
int LetterPositionCode(int x11Keycode) {
  for (const LetterRow& row : kLetterRows) {
    const int at = x11Keycode - row.first;
    if (at >= 0 && at < static_cast<int>(std::char_traits<char>::length(row.letters))) return row.letters[at];
  }
  return 0;
}

// Key_AltGr has no bit here, although MainKeys gives it the same code as Alt.
int ModifierBit(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
      return 1;
    case Qt::Key_Control:
      return 2;
    case Qt::Key_Alt:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

int VirtualKeyFromQt(int qtKey, bool keypad, int x11Keycode) {
  if (int digit = keypad ? 0 : DigitRowCode(x11Keycode)) return digit;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  // Keypad 5 gives 96 + 5 = 101, a main 5 that gets this far gives 53.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return keypad ? 96 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  if (keypad) {
    auto it = KeypadKeys().find(qtKey);
    if (it != KeypadKeys().end()) return it->second;
  }
  auto it = MainKeys().find(qtKey);
  if (it != MainKeys().end()) return it->second;
  // Letters of other scripts (Cyrillic, Greek) count by the key they sit on.
  return qtKey > 0x7F && qtKey < Qt::Key_Escape ? LetterPositionCode(x11Keycode) : 0;
}

int ShiftMaskFromQt(int qtModifiers, int qtKey, bool press) {
  int mask = ((qtModifiers & Qt::ShiftModifier) ? 1 : 0) | ((qtModifiers & Qt::ControlModifier) ? 2 : 0) |
             ((qtModifiers & Qt::AltModifier) ? 4 : 0);
  int own = ModifierBit(qtKey);
  // With Ctrl held, pressing Shift gives 2 | 1 = 3 and releasing it gives 3 & ~1 = 2, whether or
  // not Qt's modifiers already count the key itself.
  return press ? (mask | own) : (mask & ~own);
}

int KeyAsciiFromQt(int qtKey, int qtModifiers, const std::string& textUtf8) {
  bool ctrl = (qtModifiers & Qt::ControlModifier) != 0;
  bool alt = (qtModifiers & Qt::AltModifier) != 0;
  // These keys are settled before the Alt test below, so Alt+Enter still gives 13.
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ctrl ? 10 : 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Delete:  // X11 gives it the text DEL; it types nothing
      return 0;
    default:
      break;
  }
  // Alt combinations are menu keys, not characters (AltGr comes as Ctrl+Alt and types).
  if (alt && !ctrl) return 0;
  if (ctrl && !alt && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 1 + (qtKey - Qt::Key_A);
  if (textUtf8.empty()) return 0;
  // Takes the whole first UTF-8 character by counting its continuation bytes (10xxxxxx): "é" is C3
  // A9, so length becomes 2. Later characters of the text are ignored.
  size_t length = 1;
  while (length < textUtf8.size() && (static_cast<unsigned char>(textUtf8[length]) & 0xC0) == 0x80) ++length;
  std::string first = textUtf8.substr(0, length);
  std::string ansi = platform::Utf8ToCp1252(first, '\0');
  if (ansi.size() != 1 || ansi[0] == '\0') return 0;
  // Through unsigned char, since "é" (0xE9) must come out as 233 and not as -23 where char is
  // signed.
  return static_cast<unsigned char>(ansi[0]);
}

}  // namespace tk
