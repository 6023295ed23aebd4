#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Conversions between the program's UTF-8 strings and the single-byte code pages that
// files, archive entry names and old settings come in.
namespace platform {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes to UTF-8. The five unassigned bytes map to the C1 controls of the same
// value, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; characters the code page lacks become `replacement`.
// Invalid UTF-8 input is treated as Windows-1252 already and passed through.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// DOS code pages (archive entry names without the UTF-8 flag) to UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);
std::string Cp850ToUtf8(std::string_view bytes);

// Text read from a file, line by line: a line that is valid UTF-8 is taken as it is, any other
// line is decoded as Windows-1252, so one foreign line never changes the others. CR and LF
// (the line ends) stay as they are; a leading byte-order mark is dropped.
std::string DecodeText(std::string_view bytes);

// Letter case over the characters of Windows-1252 (ASCII, Latin-1, Š Œ Ž Ÿ); every other
// character is kept. Input and output are UTF-8.
std::string LowerCase1252(std::string_view utf8);
std::string UpperCase1252(std::string_view utf8);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// `text` without the characters of `blanks` at its start, its end or both. Each caller names its
// own blanks (a NUL among them needs a sized view). The result is a view into `text`.
std::string_view TrimmedStart(std::string_view text, std::string_view blanks);
std::string_view TrimmedEnd(std::string_view text, std::string_view blanks);
std::string_view Trimmed(std::string_view text, std::string_view blanks);

}  // namespace platform
