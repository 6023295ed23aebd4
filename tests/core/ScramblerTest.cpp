/*
 * Pins down the two text scramblers, which turn each byte into a group of three decimal digits.
 * Fixed vectors hold the stored form still, random bytes show that decoding undoes encoding, and
 * further tests cover bad input, rounding and the link rewrite. The schemes are not
 * interchangeable: a text must be decoded by the one that encoded it.
 */
#include "core/modPUC.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace modPUC;

// These vectors define the stored format (configuration slots 0 and 10, the password file):
// they must never change.
TEST(Scrambler, GoldenVectorsAreFrozen) {
  // Groups count bytes, not characters: the last row has three characters in six bytes and so 18
  // digits. Its "A" is 65, and (65 + 11) * 2 gives the leading 152.
  struct Case {
    const char* plain;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"", "", ""},
      {"1", "120", "138"},
      {"42", "126216", "144083"},
      {"Pelmorad", "182369141306498180194333", "200134462336118402260146"},
      {"A\xC3\xB1\xE2\x82\xAC", "152651210540555238", "170228669570137576"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(EncodeString(c.plain), c.first);
    EXPECT_EQ(EncodeString2(c.plain), c.second);
    EXPECT_EQ(DecodeString(c.first, false), c.plain);
    EXPECT_EQ(DecodeString2(c.second), c.plain);
  }
  EXPECT_EQ(kConfigMarker, EncodeString("Pelmorad"));
}

TEST(Scrambler, RandomBytesRoundTripInBothSchemes) {
  // The fixed seed repeats the same texts on every run with the same library, so a failing round
  // can be found again. Lengths start at 0 and bytes include zero.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 64);
  for (int round = 0; round < 500; ++round) {
    std::string text(static_cast<size_t>(length(random)), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    SCOPED_TRACE(round);
    const std::string first = EncodeString(text);
    const std::string second = EncodeString2(text);
    ASSERT_EQ(first.size(), text.size() * 3);
    ASSERT_EQ(first.find_first_not_of("0123456789"), std::string::npos);
    std::string decoded;
    ASSERT_TRUE(TryDecodeString(first, decoded));
    ASSERT_EQ(decoded, text);
    ASSERT_EQ(DecodeString2(second), text);
  }
}

TEST(Scrambler, TheSchemesDiffer) {
  const std::string text = "secret password";
  EXPECT_NE(EncodeString(text), EncodeString2(text));
  EXPECT_NE(DecodeString2(EncodeString(text)), text);
  EXPECT_NE(DecodeString(EncodeString2(text), false), text);
  // The same character gives different groups at different positions.
  const std::string same = EncodeString("aaa");
  EXPECT_NE(same.substr(0, 3), same.substr(3, 3));
  EXPECT_NE(same.substr(3, 3), same.substr(6, 3));
}

TEST(Scrambler, MalformedInputFails) {
  // Covers wrong lengths, non-digits, and a sign or blank that number parsing might accept. "999"
  // has the right form, but 999 / 2 - 11 is far above 255. DecodeString2 answers bad input as it
  // does an empty text.
  const char* inputs[] = {"12", "1234", "12345", "12a", " 12", "-12", "999"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    std::string output;
    EXPECT_FALSE(TryDecodeString(input, output));
    EXPECT_EQ(DecodeString(input, false), "ERROR");
    EXPECT_EQ(DecodeString(input, true), "ERROR");
    EXPECT_EQ(DecodeString2(input), "");
  }
  EXPECT_EQ(DecodeString("", false), "");
}

TEST(Scrambler, DecodingRoundsHalvesToEven) {
  // Group 1 of the first scheme: (c + 11) * 2; 197 / 2 - 11 = 87.5 rounds to 88, 199 / 2 - 11 to 88.
  EXPECT_EQ(DecodeString("197", false), "X");
  EXPECT_EQ(DecodeString("199", false), "X");
  // Encoding gives only this group for "X": (88 + 11) * 2 = 198.
  EXPECT_EQ(DecodeString("198", false), "X");
}

// Only a true second argument changes links, and only those to kMakerHost, with slashes or
// backslashes.
TEST(Scrambler, SecureLinksToTheProgramsSite) {
  const std::string host(kMakerHost);
  const std::string plain = "http://" + host + "/download and http:\\\\" + host + " and http://elsewhere.example";
  EXPECT_EQ(DecodeString(EncodeString(plain), true),
            "https://" + host + "/download and https:\\\\" + host + " and http://elsewhere.example");
  EXPECT_EQ(DecodeString(EncodeString(plain), false), plain);
  EXPECT_EQ(DecodeString(EncodeString("no link here"), true), "no link here");
}

}  // namespace
