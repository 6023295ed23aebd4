#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Archive kinds by their first bytes, and the quick identifier of a file: the key under which
// the side files (remembered passwords, reading positions, ratings, the search cache) keep a
// comic. The identifier must come out exactly the same in every version of the program, or
// the stored keys stop matching.
namespace modManageCompressFiles {

// "Ra", "PK", "7z" at offset 0; "*A" at offset 8. False when the file cannot be read or is too
// short.
bool HasRarSignature(const std::string& path);
bool HasZipSignature(const std::string& path);
bool Has7zSignature(const std::string& path);
bool HasAceSignature(const std::string& path);
// Any of the four.
bool IsCompressedFile(const std::string& path);

// The extension a file opens with: its own lower-case extension, unless the first bytes name
// another archive kind. Picture extensions are never tested; a file is never tested for the
// kind its extension names; the plain archive extensions keep the plain family ("zip", "rar",
// "ace", "7z") and every other extension falls into the comic family ("cbz", "cbr", "cba",
// "cb7"). The tests run in the order ZIP, RAR, ACE, 7z.
std::string ExtensionBySignature(const std::string& path, const std::string& lowerExtension);

// L x 10000 + D: L the file's length, D from two signed 16-bit values at 60 % of it
// (|a + b| mod 10000, or 1111 when they cannot be read; an empty file gives 1111). In files of
// 1 to 6 bytes the values reach past the end: the missing bytes count as 0. Lengths of 2 GiB
// and more are taken whole. nullopt when the file cannot be opened or its length taken.
std::optional<double> GetFileQuickId(const std::string& path);
// IsCompressedFile and GetFileQuickId in one opening of the file: the quick id of a file that
// carries one of the four signatures; nullopt when it carries none or cannot be read.
std::optional<double> GetArchiveQuickId(const std::string& path);
// The identifier as the side files store it: plain decimal digits.
std::string QuickIdText(double quickId);
// Both in one: "" when the file cannot be opened.
std::string GetFileQuickIdText(const std::string& path);

}  // namespace modManageCompressFiles
