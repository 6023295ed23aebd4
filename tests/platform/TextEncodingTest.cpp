/*
 * Checks the conversions between DOS and Windows code pages and UTF-8, the UTF-8 validity test,
 * the decoding of text in an unknown encoding, case mapping and trimming. Whole code pages are
 * compared byte by byte with iconv, so the expected values do not come from the code under test.
 * The other tests walk tables of named cases whose bytes are written as hex escapes, which keeps
 * them independent of the encoding of the source. Encoding to Windows-1252 is checked both as a
 * round trip from each decoded byte and on text the page cannot hold.
 */
#include "platform/TextEncoding.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// glibc's iconv as an independent reference for whole code pages.
std::string IconvToUtf8(const std::string& bytes, const char* from) {
  // The target comes first in iconv_open. Either failure returns a text in angle brackets, so a
  // missing converter shows up as a failed comparison and not as a skipped one.
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  // A code point takes at most four bytes in UTF-8, so a single-byte page cannot overrun the
  // output. The input is copied because iconv takes a pointer to non-const characters.
  std::string in = bytes, out(bytes.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return "<iconv failed>";
  // iconv lowers outLeft by what it wrote: one input byte gives a buffer of 8, and a two-byte
  // character leaves 6, so 2 bytes remain.
  out.resize(out.size() - outLeft);
  return out;
}

std::string Byte(int b) {
  return std::string(1, static_cast<char>(b));
}

TEST(TextEncoding, DosCodePagesMatchIconvForEveryByte) {
  struct Case {
    const char* name;
    std::string (*convert)(std::string_view);
  } cases[] = {{"CP437", platform::Cp437ToUtf8}, {"CP850", platform::Cp850ToUtf8}};
  for (const Case& c : cases) {
    for (int b = 1; b < 256; ++b) {
      SCOPED_TRACE(std::string(c.name) + " byte " + std::to_string(b));
      // iconv maps the DOS control range to graphics in neither direction; compare the high half.
      if (b < 0x80) {
        EXPECT_EQ(c.convert(Byte(b)), Byte(b));
      } else {
        EXPECT_EQ(c.convert(Byte(b)), IconvToUtf8(Byte(b), c.name));
      }
    }
  }
}

TEST(TextEncoding, Cp1252MatchesIconvAndKeepsUnassignedBytes) {
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    std::string utf8 = platform::Cp1252ToUtf8(Byte(b));
    // Windows-1252 gives these five bytes no character. They are expected to become the control
    // code of the same number, so 0x81 turns into U+0081, the bytes C2 81, and still returns to
    // 0x81 in the round trip below.
    bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    if (unassigned) {
      std::string c1;
      platform::AppendUtf8(c1, static_cast<char32_t>(b));
      EXPECT_EQ(utf8, c1);
    } else {
      EXPECT_EQ(utf8, IconvToUtf8(Byte(b), "CP1252"));
    }
    EXPECT_EQ(platform::Utf8ToCp1252(utf8), Byte(b)) << "round trip";
  }
}

// One question mark stands for a whole character, not for each of its bytes: the four-byte emoji
// gives a single one. Input that is not valid UTF-8 comes back unchanged.
TEST(TextEncoding, Utf8ToCp1252ReplacesWhatTheCodePageLacks) {
  // The emoji literal is split before its "b" because a hex escape takes every hex digit that
  // follows it.
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
  } cases[] = {
      {"euro and quotes", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "\x80 \x93x\x94"},
      {"latin-1", "Espa\xC3\xB1ol", "Espa\xF1ol"},
      {"cyrillic", "\xD0\x96", "?"},
      {"emoji",
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
      {"invalid utf-8 passes through", "caf\xE9", "caf\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::Utf8ToCp1252(c.utf8), c.expected);
  }
}

// The rejected sequences are well formed at a glance but not allowed: C0 AF and E0 80 AF both
// spell U+002F in too many bytes, ED A0 80 is U+D800, and F4 90 80 80 is U+110000, one past the
// last code point.
TEST(TextEncoding, Utf8Validity) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ascii", "abc", true},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"lone continuation", "\x80", false},
      {"truncated at end", "ab\xE2\x82", false},
      {"overlong slash", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"windows-1252 word", "caf\xE9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid);
  }
}

// E9 would open a three-byte sequence in UTF-8, so a text ending in it is invalid and is read as
// Windows-1252. A leading byte-order mark is dropped from the result.
TEST(TextEncoding, DecodeTextTakesUtf8ElseWindows1252) {
  EXPECT_EQ(platform::DecodeText("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(platform::DecodeText("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(platform::DecodeText("\xEF\xBB\xBFline"), "line");
  EXPECT_EQ(platform::DecodeText("\x80 5"), "\xE2\x82\xAC 5");
}

// One foreign line must not turn the accented UTF-8 lines around it into mojibake.
TEST(TextEncoding, DecodeTextDecidesLineByLine) {
  // Line ends must come through as they were, and a lone CR has to count as one: otherwise the E9
  // in the second line would make the whole text Windows-1252 and turn C3 A9 in the first into C3
  // 83 C2 A9.
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"one Windows-1252 line among UTF-8 lines", "/home/andr\xC3\xA9/a.cbz\r\n/r\xE9sum\xE9/b.cbz\r\nna\xC3\xAFve\r\n",
       "/home/andr\xC3\xA9/a.cbz\r\n/r\xC3\xA9sum\xC3\xA9/b.cbz\r\nna\xC3\xAFve\r\n"},
      {"all Windows-1252", "caf\xE9\r\n\x80 5\r\n", "caf\xC3\xA9\r\n\xE2\x82\xAC 5\r\n"},
      {"LF line ends", "andr\xC3\xA9\nr\xE9sum\xE9\nna\xC3\xAFve", "andr\xC3\xA9\nr\xC3\xA9sum\xC3\xA9\nna\xC3\xAFve"},
      {"CR-only line ends", "andr\xC3\xA9\rr\xE9sum\xE9\r", "andr\xC3\xA9\rr\xC3\xA9sum\xC3\xA9\r"},
      {"a last line without its end", "andr\xC3\xA9\r\nr\xE9sum\xE9", "andr\xC3\xA9\r\nr\xC3\xA9sum\xC3\xA9"},
      {"a byte-order mark before a Windows-1252 line", std::string("\xEF\xBB\xBF") + "caf\xE9\r\nandr\xC3\xA9",
       "caf\xC3\xA9\r\nandr\xC3\xA9"},
      {"empty lines stay", "\r\n\xE9\r\n\r\n", "\r\n\xC3\xA9\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DecodeText(c.bytes), c.text);
  }
}

// Both functions take and return UTF-8. Y with diaeresis is the pair that spans ranges: U+0178
// lowers to U+00FF, so no fixed offset covers it.
TEST(TextEncoding, CaseMappingCoversTheWindows1252Letters) {
  struct Case {
    const char* name;
    std::string upper;
    std::string lower;
  } cases[] = {
      {"ascii", "ABC XYZ 123", "abc xyz 123"},
      {"latin-1", "\xC3\x80\xC3\x89\xC3\x91\xC3\x9E", "\xC3\xA0\xC3\xA9\xC3\xB1\xC3\xBE"},
      {"S, OE and Z with caron", "\xC5\xA0\xC5\x92\xC5\xBD", "\xC5\xA1\xC5\x93\xC5\xBE"},
      {"Y with diaeresis", "\xC5\xB8", "\xC3\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::LowerCase1252(c.upper), c.lower);
    EXPECT_EQ(platform::UpperCase1252(c.lower), c.upper);
  }
  // Signs that look like letters keep their case: multiplication, division, sharp s, micro.
  for (std::string same : {"\xC3\x97", "\xC3\xB7", "\xC3\x9F", "\xC2\xB5", "\xD0\x96"}) {
    // The last sample, D0 96, is a Cyrillic capital that does have a lower case, but it lies
    // outside Windows-1252 and so stays as it is.
    EXPECT_EQ(platform::LowerCase1252(same), same);
    EXPECT_EQ(platform::UpperCase1252(same), same);
  }
}

}  // namespace

TEST(TextEncoding, TrimmingTakesOnlyTheNamedBlanksFromTheChosenEnds) {
  using namespace std::string_view_literals;
  // The sized literal keeps all seven characters; a view made from a plain literal would end at
  // the leading NUL and be empty.
  const std::string_view withNul = "\0 a b\t\0"sv;
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view blanks;
    std::string_view both, start, end;
  } cases[] = {
      {"blanks on both sides", " \ta b\t ", " \t", "a b", "a b\t ", " \ta b"},
      {"a blank not named stays", "\r a \n", " ", "\r a \n", "\r a \n", "\r a \n"},
      {"only blanks", " \t \t", " \t", "", "", ""},
      {"empty", "", " ", "", "", ""},
      {"nothing to take", "abc", " \t\r\n", "abc", "abc", "abc"},
      {"NUL named by a sized view", withNul, " \t\0"sv, "a b", "a b\t\0"sv, "\0 a b"sv},
      {"NUL not named", withNul, " \t", withNul, withNul, withNul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Trimming stops at the first character not in the set, so with only a space named, "\r a \n"
    // keeps its inner spaces too.
    EXPECT_EQ(platform::Trimmed(c.text, c.blanks), c.both);
    EXPECT_EQ(platform::TrimmedStart(c.text, c.blanks), c.start);
    EXPECT_EQ(platform::TrimmedEnd(c.text, c.blanks), c.end);
  }
}
