/*
 * Checks the Deflate and Deflate64 decoder, both on whole buffers and as a stream. Lists of
 * symbols are turned into exact bit streams by the block builders, so that each malformed case has
 * one known fault; larger data comes from zlib and 7z. The whole-buffer call replaces the
 * compressed bytes with the output and takes the last output index, not the size. Its expected
 * results are 0 for success, -1 for a stop, -2 for a wrong length check and -3 for refused code
 * tables.
 */
#include "containers/modUnzipInflate64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ZipTestSupport.h"
#include "support/TestFolders.h"

namespace {

using modUnzipInflate64::Inflate;
using ziptest::BitWriter;
using ziptest::Bytes;
using ziptest::ErrorBoxes;

Bytes Text(const std::string& s) {
  return ziptest::ToBytes(s);
}

// Writes the final bit, block type 0, padding to the next byte, the length, its check and the
// text. The check is a parameter so that a case can spoil it; the right value is the complement of
// the length, 0xFFFC for 3 bytes and 0xFFF9 for 6.
Bytes Stored(const std::string& text, bool final, uint16_t nlen) {
  BitWriter w;
  w.Bits(final, 1);
  w.Bits(0, 2);
  w.AlignToByte();
  w.Bits(static_cast<uint32_t>(text.size()), 16);
  w.Bits(nlen, 16);
  for (char c : text) w.Bits(static_cast<uint8_t>(c), 8);
  return w.Data();
}

// Joins whole bytes, so the first part must end on a byte boundary, as a stored block does.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One symbol of a hand-built stream: a literal/length or distance symbol with its extra bits.
struct Sym {
  unsigned symbol;
  // The width in bits comes first, then the value: {285, 16, 997} is symbol 285 followed by 997 in
  // 16 bits.
  unsigned extraBits = 0, extra = 0;
};

// A final fixed-code block of the given symbols; distances follow their length symbols.
Bytes FixedBlock(const std::vector<Sym>& symbols) {
  BitWriter w;
  w.Bits(1, 1);
  w.Bits(1, 2);
  bool distanceNext = false;
  for (const Sym& s : symbols) {
    if (distanceNext) {
      ziptest::FixedDistance(w, s.symbol);
    } else {
      ziptest::FixedLiteral(w, s.symbol);
    }
    w.Bits(s.extra, s.extraBits);
    // Symbols above 256 are lengths, so the next one is written with the distance code; after a
    // distance the turn goes back to literals.
    distanceNext = !distanceNext && s.symbol > 256;
  }
  return w.Data();
}

// A final dynamic block. The code-length code gives length 4 to sixteen of its symbols:
// 0..15, or 0..12 with the repeat codes 16, 17, 18 when `header` uses them.
struct Dynamic {
  // At least 257 literal lengths and one distance length are needed, since the block header stores
  // the counts less 257 and less 1.
  std::vector<uint8_t> literalLengths, distanceLengths;
  std::vector<Sym> header;  // code-length symbols; empty: each length sent as it is
  std::vector<Sym> data;    // symbols coded with the lengths above
  bool withRepeats = false;
};

Bytes DynamicBlock(const Dynamic& d) {
  std::vector<uint8_t> clLengths(19, 0);
  // Sixteen codes of 4 bits fill the code space exactly (16 * 1/16 = 1), so this table is itself
  // valid. Trading 13, 14 and 15 for the three repeat codes keeps the count at sixteen, but then
  // no code length above 12 can be sent.
  for (unsigned s = 0; s < 16; ++s) clLengths[s] = 4;
  if (d.withRepeats)
    clLengths[13] = clLengths[14] = clLengths[15] = 0, clLengths[16] = clLengths[17] = clLengths[18] = 4;
  // The order in which Deflate sends the lengths of the code-length code.
  static const unsigned kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  BitWriter w;
  w.Bits(1, 1);
  w.Bits(2, 2);
  w.Bits(static_cast<uint32_t>(d.literalLengths.size() - 257), 5);
  w.Bits(static_cast<uint32_t>(d.distanceLengths.size() - 1), 5);
  // Announces all 19 lengths, so none of them has to be trimmed from the end.
  w.Bits(19 - 4, 4);
  for (unsigned i = 0; i < 19; ++i) w.Bits(clLengths[kOrder[i]], 3);
  std::vector<uint32_t> clCodes = ziptest::CanonicalCodes(clLengths);
  std::vector<Sym> header = d.header;
  // Literal and distance lengths form one sequence in the stream. A case that gives its own header
  // can describe it with repeat codes or break it on purpose.
  if (header.empty()) {
    for (uint8_t l : d.literalLengths) header.push_back({l});
    for (uint8_t l : d.distanceLengths) header.push_back({l});
  }
  for (const Sym& s : header) {
    w.Code(clCodes[s.symbol], clLengths[s.symbol]);
    w.Bits(s.extra, s.extraBits);
  }
  std::vector<uint32_t> litCodes = ziptest::CanonicalCodes(d.literalLengths);
  std::vector<uint32_t> distCodes = ziptest::CanonicalCodes(d.distanceLengths);
  bool distanceNext = false;
  for (const Sym& s : d.data) {
    if (distanceNext) {
      w.Code(distCodes[s.symbol], d.distanceLengths[s.symbol]);
    } else {
      w.Code(litCodes[s.symbol], d.literalLengths[s.symbol]);
    }
    w.Bits(s.extra, s.extraBits);
    distanceNext = !distanceNext && s.symbol > 256;
  }
  return w.Data();
}

// Symbols not named in the set get length 0, which means they have no code. Every named symbol
// must be below the count.
std::vector<uint8_t> Lengths(size_t count, std::initializer_list<std::pair<unsigned, uint8_t>> set) {
  std::vector<uint8_t> lengths(count, 0);
  for (auto [symbol, length] : set) lengths[symbol] = length;
  return lengths;
}

// Literal 'a' (1 bit), end of block (2 bits), length 3 (2 bits).
std::vector<uint8_t> SmallLiterals() {
  // The lengths fill the code space (1/2 + 1/4 + 1/4 = 1), and the canonical codes are 0 for 'a',
  // 10 for the end and 11 for length 3.
  return Lengths(258, {{'a', 1}, {256, 2}, {257, 2}});
}

struct Case {
  const char* name;
  std::function<Bytes()> stream;
  // The declared output size; the test passes one less, as the last index.
  int32_t size;
  bool deflate64;
  int32_t result;
  std::string output;
  bool tableMessage;
};

TEST(Inflate, ResultCodesAndOutputOfHandBuiltStreams) {
  const Case cases[] = {
      {"stored block with a wrong NLEN is still copied", [] { return Stored("abc", true, 0x1234); }, 3, false, -2,
       "abc", false},
      {"block type 3 stops and keeps the output",
       [] {
         // Bits go in from the lowest, so this is a final bit of 1 followed by block type 3.
         BitWriter w;
         w.Bits(0b111, 3);
         return Concat(Stored("abc", false, 0xFFFC), w.Data());
       },
       10, false, -1, "abc", false},
      {"stored block longer than the input",
       [] {
         // The header promises three bytes and two are left; nothing of a stored block is kept
         // when it is cut short.
         Bytes s = Stored("abc", true, 0xFFFC);
         s.pop_back();
         return s;
       },
       3, false, -1, "", false},
      {"stored length bytes missing",
       [] {
         // The final bit with type 0, then only the low byte of the length.
         return Bytes{0x01, 0x03};
       },
       3, false, -1, "", false},
      {"stored block larger than the output", [] { return Stored("abcdef", true, 0xFFF9); }, 3, false, -1, "", false},
      {"coded block larger than the output",
       [] {
         // A coded block keeps what fits, here "ab", while a stored block that is too large for
         // the output is refused before any copying.
         return FixedBlock({{'a'}, {'b'}, {'c'}, {'d'}, {256}});
       },
       2, false, -1, "ab", false},
      {"declared size larger than the stream", [] { return Stored("abc", true, 0xFFFC); }, 9, false, 0, "abc", false},
      {"stream without its end reads zeros and fails",
       [] {
         // The fixed code for the end of a block is seven zero bits, so zeros read past the input
         // look like a proper end; the result must still be -1.
         return FixedBlock({{'a'}, {'b'}});
       },
       9, false, -1, "ab", false},
      {"symbol 286 stops",
       [] {
         // The fixed code has room for symbol 286, but Deflate gives it no meaning.
         return FixedBlock({{'a'}, {286}, {256}});
       },
       9, false, -1, "a", false},
      {"distance symbol 30 is Deflate64 only",
       [] {
         return FixedBlock({{'a'}, {257}, {30}, {256}});
       },
       9, false, -1, "a", false},
      {"distance before the start stops",
       [] {
         // Distance symbol 1 reaches 2 bytes back, and only one byte has been written.
         return FixedBlock({{'a'}, {257}, {1}, {256}});
       },
       9, false, -1, "a", false},
      {"symbol 285 is 258 bytes in Deflate",
       [] {
         // One literal and 258 copies of it make 259 bytes.
         return FixedBlock({{'z'}, {285}, {0}, {256}});
       },
       300, false, 0, std::string(259, 'z'), false},
      {"symbol 285 takes 16 more bits in Deflate64",
       [] {
         // The length is 3 + 997 = 1000, and with the literal that makes 1001 bytes.
         return FixedBlock({{'z'}, {285, 16, 997}, {0}, {256}});
       },
       2000, true, 0, std::string(1001, 'z'), false},
      {"a single distance code of length 1",
       [] {
         // One code of length 1 fills only half the code space, which is allowed for distances;
         // the match copies 3 bytes after the literal.
         return DynamicBlock({SmallLiterals(), Lengths(1, {{0, 1}}), {}, {{'a'}, {257}, {0}, {256}}});
       },
       9, false, 0, "aaaa", false},
      {"a literal-only block without distance codes",
       [] {
         // The single distance length is 0, which is valid as long as no length symbol occurs.
         return DynamicBlock({SmallLiterals(), Lengths(1, {}), {}, {{'a'}, {'a'}, {256}}});
       },
       9, false, 0, "aa", false},
      {"the unused second code of a one-code distance set stops",
       [] {
         // Distance symbol 1 has no code; its extra bit writes the code "1" that is missing.
         return DynamicBlock({SmallLiterals(), Lengths(2, {{0, 1}}), {}, {{'a'}, {257}, {1, 1, 1}, {256}}});
       },
       9, false, -1, "a", false},
      {"an incomplete literal code is refused",
       [] {
         // 1/2 + 1/4 leaves a quarter of the code space unused.
         return DynamicBlock({Lengths(257, {{'a', 1}, {256, 2}}), Lengths(1, {{0, 1}}), {}, {}});
       },
       9, false, -3, "", true},
      {"an incomplete distance code of two lengths is refused",
       [] {
         // Also 3/4 full; the exception for incomplete distance codes covers a single code only.
         return DynamicBlock({SmallLiterals(), Lengths(2, {{0, 1}, {1, 2}}), {}, {}});
       },
       9, false, -3, "", true},
      {"an over-subscribed distance code is refused",
       [] {
         // Three codes of length 1 need 3/2 of the code space.
         return DynamicBlock({SmallLiterals(), Lengths(3, {{0, 1}, {1, 1}, {2, 1}}), {}, {}});
       },
       9, false, -3, "", true},
      {"repeat code 16 without a previous length",
       [] {
         // Code 16 repeats the length before it, and here it comes first.
         return DynamicBlock({SmallLiterals(), Lengths(1, {}), {{16, 2, 0}}, {}, true});
       },
       9, false, -3, "", true},
      {"repeat code 18 past the last length",
       [] {
         // Each code stands for 11 + 127 = 138 zeros, so the second one already reaches 276, past
         // the 258 + 1 lengths announced.
         return DynamicBlock({SmallLiterals(), Lengths(1, {}), {{18, 7, 127}, {18, 7, 127}, {18, 7, 127}}, {}, true});
       },
       9, false, -3, "", true},
      {"repeat codes expand",
       [] {
         // 97 zeros, 'a' = 1, 158 zeros, 256 = 3 and three more 3s by code 16, one distance of length 1.
         return DynamicBlock({Lengths(260, {{'a', 1}, {256, 3}, {257, 3}, {258, 3}, {259, 3}}),
                              Lengths(1, {{0, 1}}),
                              {{18, 7, 86}, {1}, {18, 7, 127}, {17, 3, 7}, {17, 3, 7}, {3}, {16, 2, 0}, {1}},
                              {{'a'}, {258}, {0}, {256}},
                              true});
       },
       9, false, 0, "aaaaa", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each row, before decoding, so it collects only that row's messages.
    ErrorBoxes boxes;
    Bytes data = c.stream();
    EXPECT_EQ(Inflate(data, c.size - 1, c.deflate64), c.result);
    EXPECT_EQ(std::string(data.begin(), data.end()), c.output);
    EXPECT_EQ(boxes.texts, c.tableMessage ? std::vector<std::string>{"Error in zip file"} : std::vector<std::string>{});
  }
}

// Zero bits decode as the literal 'a' here: a short stream that declares a huge size must stop
// where its input ends instead of making up the rest, and its buffer keeps only what it made
// (the declared size is never filled in advance).
TEST(Inflate, StreamThatRunsOutStopsEarly) {
  struct Case {
    const char* name;
    size_t zeroBytes;  // appended to the stream: eight literals each
    int32_t lastIndex;
  } cases[] = {
      {"far beyond any deflate ratio", 0, 500000000},
      {"within the deflate ratio of its input", 100000, 100000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The block has no end symbol, so the zero bytes appended next continue its data and each
    // decodes as eight literals.
    Bytes data = DynamicBlock({SmallLiterals(), Lengths(1, {{0, 1}}), {}, {{'a'}}});
    data.resize(data.size() + c.zeroBytes, 0);
    EXPECT_EQ(Inflate(data, c.lastIndex, false), -1);
    // 100000 zero bytes allow at most 800000 literals; the extra 100 covers the few that the end
    // of the block itself may yield.
    EXPECT_LE(data.size(), 8 * c.zeroBytes + 100);
    // Twice the size leaves room for a buffer that doubles as it grows, yet stays far below the
    // declared size.
    EXPECT_LE(data.capacity(), 2 * (8 * c.zeroBytes + 100));
  }
}

struct Sample {
  const char* name;
  Bytes data;
};

TEST(Inflate, RoundTripsZlibRawDeflate) {
  Bytes text = ziptest::SampleText(300000);
  const Sample samples[] = {
      {"empty", {}},
      {"one byte", Text("x")},
      {"text", text},
      {"random", ziptest::RandomBytes(200000, 5)},
      {"already compressed", ziptest::ZlibDeflate(text, 9)},
      {"long runs", Bytes(100000, 0x55)},
  };
  for (const Sample& s : samples) {
    // Level 0 produces stored blocks, the other levels coded ones.
    for (int level : {0, 1, 6, 9}) {
      SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
      Bytes data = ziptest::ZlibDeflate(s.data, level);
      // The empty sample passes -1 as its last index and must still succeed.
      EXPECT_EQ(Inflate(data, static_cast<int32_t>(s.data.size()) - 1, false), 0);
      EXPECT_TRUE(data == s.data);
    }
  }
}

TEST(Inflate, EmptyStoredBlockBetweenCodedBlocks) {
  Bytes text = ziptest::SampleText(50000);
  // An empty stored block adds no output but moves the reader to a byte boundary, from where the
  // next coded block must go on correctly.
  Bytes data = ziptest::ZlibDeflate(text, 6, 20001);
  EXPECT_EQ(Inflate(data, static_cast<int32_t>(text.size()) - 1, false), 0);
  EXPECT_TRUE(data == text);
}

// Matches reaching 32 KiB and more back, with lengths above 258, built by hand.
TEST(Inflate, Deflate64LongDistancesAndLengths) {
  Bytes literals = ziptest::RandomBytes(60000, 9);
  std::vector<Sym> symbols;
  for (uint8_t b : literals) symbols.push_back({b});
  Bytes expected = literals;
  struct Match {
    unsigned symbol, extra;
    uint32_t distance;
  };
  // Each row reaches an edge: symbol 29 ends at 24577 + 8191 = 32768, symbol 30 starts at 32769,
  // and symbol 31 ends at 49153 + 16383 = 65536. The order matters, because the last distance
  // needs 65536 bytes of output and the first two matches bring it to 70006.
  for (Match m : {Match{29, 8191, 32768}, Match{30, 100, 32769 + 100}, Match{31, 16383, 65536}}) {
    uint32_t length = 3 + 5000;
    symbols.push_back({285, 16, 5000});
    // Distance symbol 29 takes 13 extra bits, symbols 30 and 31 take 14.
    symbols.push_back({m.symbol, 14u - (m.symbol == 29), m.extra});
    for (uint32_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - m.distance]);
  }
  symbols.push_back({256});
  Bytes data = FixedBlock(symbols);
  EXPECT_EQ(Inflate(data, static_cast<int32_t>(expected.size()) - 1, true), 0);
  EXPECT_TRUE(data == expected);
}

TEST(Inflate, Deflate64EntryMadeBy7z) {
  std::string program = ziptest::SevenZipProgram();
  if (program.empty()) GTEST_SKIP() << "no 7z program";
  // Text blocks repeated 40 KiB apart, so that the encoder reaches beyond 32 KiB.
  Bytes block = ziptest::RandomBytes(40000, 21);
  Bytes content;
  for (int i = 0; i < 4; ++i) content.insert(content.end(), block.begin(), block.end());
  std::string folder = pmtest::FreshFolder();
  ASSERT_TRUE(pmtest::WriteFile(folder + "/pages.bin", std::string(content.begin(), content.end())));
  ASSERT_TRUE(ziptest::RunTool(folder, {program, "a", "-bd", "-tzip", "-mm=Deflate64", "d64.zip", "pages.bin"}));
  ziptest::LocalEntry entry;
  ASSERT_TRUE(ziptest::ReadFirstLocalEntry(folder + "/d64.zip", entry));
  // Method 9 is Deflate64 in a zip entry.
  ASSERT_EQ(entry.method, 9);
  ASSERT_LT(entry.compressedSize, content.size() / 2);  // the repeats were found
  EXPECT_EQ(Inflate(entry.data, static_cast<int32_t>(content.size()) - 1, true), 0);
  EXPECT_TRUE(entry.data == content);
}

// The stream decoder slides its window every 2 MiB and tops its input up as it goes: matches
// reaching back over a slide, stored blocks split by one and input given in odd pieces all
// decode as a whole buffer does.
TEST(Inflate, StreamsInPiecesAcrossTheWindow) {
  // The first match reaches back 65536 bytes, so at least that many literals must come before it.
  Bytes literals = ziptest::RandomBytes(70000, 12);
  std::vector<Sym> symbols;
  for (uint8_t b : literals) symbols.push_back({b});
  Bytes far = literals;
  // 45 matches of 65538 bytes after 70000 literals make 3019210 bytes, enough to pass the 2 MiB
  // mark.
  for (int i = 0; i < 45; ++i) {
    symbols.push_back({285, 16, 65535});  // length 65538
    symbols.push_back({31, 14, 16383});   // distance 65536
    // The length exceeds the distance by 2, so the last two bytes copy bytes that this same match
    // has just produced.
    for (uint32_t k = 0; k < 65538; ++k) far.push_back(far[far.size() - 65536]);
  }
  symbols.push_back({256});
  const Bytes text = ziptest::SampleText(5u << 20);
  const Bytes noise = ziptest::RandomBytes(5u << 20, 13);
  struct Case {
    const char* name;
    Bytes stream;
    Bytes expected;
    bool deflate64;
  } cases[] = {
      {"text, matches up to 32 KiB back", ziptest::ZlibDeflate(text, 6), text, false},
      {"stored blocks", ziptest::ZlibDeflate(noise, 0), noise, false},
      {"Deflate64 copies 64 KiB back", FixedBlock(symbols), far, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t next = 0, calls = 0;
    auto source = [&](uint8_t* buffer, size_t capacity) {
      static const size_t kPieces[] = {1, 7, 4096, 65536};
      // Never more than the decoder asks for or the stream still has; once all is handed over this
      // returns 0, which marks the end of the input.
      const size_t n = std::min({capacity, kPieces[calls++ % 4], c.stream.size() - next});
      std::copy_n(c.stream.begin() + static_cast<long>(next), n, buffer);
      next += n;
      return n;
    };
    Bytes output;
    auto sink = [&](const uint8_t* bytes, size_t n) { output.insert(output.end(), bytes, bytes + n); };
    uint64_t produced = 0;
    // Takes the full size here, not the last index, and reports the number of bytes made
    // separately from the result code.
    EXPECT_EQ(modUnzipInflate64::InflateStream(source, sink, c.expected.size(), c.deflate64, produced), 0);
    EXPECT_EQ(produced, c.expected.size());
    EXPECT_TRUE(output == c.expected);
  }
}

}  // namespace
