/*
 * Checks two conversions of single-byte OEM text to UTF-8, one to ASCII lookalikes where the table
 * has one and one to the Windows-1252 characters, first byte by byte and then within a file name.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/modManageFiles.h"

namespace {

using modManageFiles::OemToAnsi;
using modManageFiles::OemToAsciiLookalike;

// Takes codes above 127, which a signed char cannot hold as such; the cast keeps the byte's bits.
std::string Byte(int code) {
  return std::string(1, static_cast<char>(code));
}

struct Case {
  const char* name;
  int code;
  const char* lookalike;  // UTF-8
  const char* ansi;       // UTF-8
};

TEST(CodePages, SpotChecksOfBothTables) {
  const Case cases[] = {
      {"a-umlaut", 132, "a", "\xC3\xA4"},
      {"ae ligature", 145, "ae", "\xC3\xA6"},
      {"AE ligature", 146, "AE", "\xC3\x86"},
      {"u-umlaut", 129, "u", "\xC3\xBC"},
      {"one half", 171, "12", "\xC2\xBD"},
      {"three quarters", 243, "34", "\xC2\xBE"},
      {"box drawing kept, read as Windows-1252", 176, "\xC2\xB0", "\xC2\xB0"},
      {"kept although the published mapping gives 131", 159, "\xC5\xB8", "\xC5\xB8"},
      {"non-breaking space", 255, " ", "\xC2\xA0"},
      {"sharp s", 225, "B", "\xC3\x9F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OemToAsciiLookalike(Byte(c.code)), c.lookalike);
    EXPECT_EQ(OemToAnsi(Byte(c.code)), c.ansi);
  }
}

TEST(CodePages, PlainCharactersAreCopiedAndResultIsUtf8) {
  // Byte 145 becomes two letters, so the result can be longer than the input.
  const std::string raw = "Caf" + Byte(130) + " " + Byte(145) + "ther.jpg";
  EXPECT_EQ(OemToAsciiLookalike(raw), "Cafe aether.jpg");
  EXPECT_EQ(OemToAnsi(raw), "Caf\xC3\xA9 \xC3\xA6ther.jpg");
}

}  // namespace
