/*
 * Fills the two calibration caches ahead of use, reports on the character cache, and saves the
 * glyph calibration as source text. The two fill functions walk their whole key space and store
 * the nearest glyph or palette index for each key, while the coverage and used-code queries only
 * read what is stored. These four pass the same guard before touching the calibration. The dump is
 * built as a string in memory, separately from the file writer, which can replace a file with any
 * text.
 */
#include "libs/glyphor/Tools.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "libs/glyphor/Convert.h"

namespace glyphor {

namespace {

constexpr size_t kCodes = 256;

bool HasGlyphs(const Calibration* calibration) {
  return calibration != nullptr && SearchedGlyphs(calibration->glyphs) > 0;
}

// Steps to the next combination of levels, sub-cell 14 fastest; false after the last.
bool NextCombination(const LevelTables& levels, std::array<int32_t, kSubCells>& level) {
  // Counts like an odometer: a sub-cell that runs out of levels returns to 0 and carries into the
  // one before it. With two levels each, a tail of 0, 1 becomes 1, 0. After the last combination
  // all levels are back at 0.
  for (int32_t k = kSubCells - 1; k >= 0; --k) {
    const size_t n = static_cast<size_t>(k);
    if (++level[n] < levels._pl_num_div[n]) return true;
    level[n] = 0;
  }
  return false;
}

int32_t PlainDistance(const PaletteTables& palette, size_t i, int32_t r, int32_t g, int32_t b) {
  const int32_t dr = palette._pl_ref_red[i] - r;
  const int32_t dg = palette._pl_ref_green[i] - g;
  const int32_t db = palette._pl_ref_blue[i] - b;
  return dr * dr + dg * dg + db * db;
}

int32_t NearestPlain(const PaletteTables& palette, int32_t r, int32_t g, int32_t b) {
  int32_t best = 0;
  int32_t bestDistance = 0;
  for (int32_t i = 0; i < palette._l_ref_color_num; ++i) {
    const int32_t distance = PlainDistance(palette, static_cast<size_t>(i), r, g, b);
    // The first colour is taken unconditionally, so bestDistance needs no sentinel. The strict
    // comparison gives ties to the lowest index, and an empty palette yields 0.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Which codes the character cache holds, in one pass: code 1 for entries not computed.
std::array<bool, kCodes> CodesSeen(const Calibration& calibration) {
  const CharCache& cache = calibration._pc_char_cache;
  std::array<bool, kCodes + 1> glyphSeen{};  // glyph index + 1; 0 for not computed
  // The shift by one keeps glyph 0 apart from entries not computed, so the cache is scanned once
  // whatever the number of codes asked about.
  for (size_t i = 0; i < cache.Size(); ++i) glyphSeen[cache.IsComputed(i) ? cache.Glyph(i) + 1 : 0] = true;
  std::array<bool, kCodes> seen{};
  seen[kCharNotComputed] = glyphSeen[0];
  const std::vector<uint8_t>& codes = calibration.glyphs._pc_refchars;
  for (size_t glyph = 0; glyph < codes.size(); ++glyph) {
    // Glyphs may share a code; one of them in the cache is enough to mark it.
    if (glyphSeen[glyph + 1]) seen[codes[glyph]] = true;
  }
  return seen;
}

void AppendLine(std::string& text, const std::string& line) {
  text += line;
  text += "\r\n";
}

// Plain decimal. Not std::to_string: its inline tables would become exported symbols.
std::string Decimal(int64_t value) {
  // The longest 64-bit value takes 20 characters with its sign, plus the terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

// The cast lets codes above 127 stand in a braced char array, where a plain number would be a
// narrowing error if char is signed.
std::string CharLiteral(uint8_t value) {
  return "(char)" + Decimal(value);
}

}  // namespace

bool ForceCharCalibration(Calibration* calibration) {
  if (!HasGlyphs(calibration)) return false;
  const LevelTables& levels = calibration->levels;
  std::array<int32_t, kSubCells> level{};
  // The body runs before the first step because the all-zero combination is an entry too.
  do {
    size_t entry = 0;
    SubCellGreys greys{};
    for (size_t k = 0; k < static_cast<size_t>(kSubCells); ++k) {
      // The index is the sum of stride times level: with strides 4 and 1, levels 2 and 3 add 8 + 3
      // = 11.
      entry += static_cast<size_t>(levels._pl_div_stride[k]) * static_cast<size_t>(level[k]);
      greys[k] = levels._ppc_div_value[k][static_cast<size_t>(level[k])];
    }
    calibration->_pc_char_cache.Store(entry, NearestGlyph(calibration->glyphs, greys));
  } while (NextCombination(levels, level));
  return true;
}

bool ForceColourCalibration(Calibration* calibration) {
  if (!HasGlyphs(calibration)) return false;
  // Blue runs fastest and red slowest, so the running key equals r * 65536 + g * 256 + b;
  // reordering the loops would file colours under wrong keys.
  uint32_t key = 0;
  for (int32_t r = 0; r <= pixelrules::kChannelMax; ++r) {
    for (int32_t g = 0; g <= pixelrules::kChannelMax; ++g) {
      for (int32_t b = 0; b <= pixelrules::kChannelMax; ++b) {
        calibration->_pc_colour_cache.Store(key++, NearestPlain(calibration->palette, r, g, b));
      }
    }
  }
  return true;
}

double CharCacheCoverage(const Calibration* calibration) {
  if (!HasGlyphs(calibration)) return 0.0;
  const CharCache& cache = calibration->_pc_char_cache;
  size_t computed = 0;
  for (size_t i = 0; i < cache.Size(); ++i) computed += cache.IsComputed(i) ? 1 : 0;
  // Both counts are converted first, as integer division would give 0 until the cache is full.
  return static_cast<double>(computed) / static_cast<double>(cache.Size());
}

bool GetUsedChars(const Calibration* calibration, int32_t count, const int32_t* codes, int32_t* flags) {
  // A count of 300 handles 44 codes, and 256 handles none yet succeeds. The null check below uses
  // the full count, so 256 still needs both arrays.
  const int32_t handled = count & 0xFF;
  if (!HasGlyphs(calibration) || (count != 0 && (codes == nullptr || flags == nullptr))) return false;
  if (handled == 0) return true;
  const std::array<bool, kCodes> seen = CodesSeen(*calibration);
  for (int32_t i = 0; i < handled; ++i) {
    const int32_t code = codes[i];
    // The range test comes first, so a negative or large code gets flag 0 and never indexes the
    // array.
    flags[i] = (code >= 0 && code < static_cast<int32_t>(kCodes) && seen[static_cast<size_t>(code)]) ? 1 : 0;
  }
  return true;
}

std::string CalibrationSource(const Calibration* calibration) {
  // A null calibration counts as 0 glyphs, which also keeps the loop below from dereferencing it.
  const int32_t count = calibration == nullptr ? 0 : calibration->glyphs._l_refchars_num;
  std::string text;
  AppendLine(text, "if (glyphor_CalibrationStart(pl_num_div, pl_offset_div, " + Decimal(count) +
                       ", l_ref_color_num, l_ref_colors, l_inverted_colours) != 1) return 0;");
  for (int32_t i = 0; i < count; ++i) {
    const size_t n = static_cast<size_t>(i);
    std::string values;
    for (uint8_t v : calibration->glyphs._ppc_refchars_xgrey[n])
      values += (values.empty() ? "" : ", ") + CharLiteral(v);
    AppendLine(text, "{");
    AppendLine(text, "\tchar newarr [] = {" + values + "};");
    AppendLine(text, "\tstd::copy(newarr, newarr + 15, _ppc_refchars_xgrey[" + Decimal(i) + "]);");
    AppendLine(text, "\t_pc_refchars[" + Decimal(i) + "] = " + CharLiteral(calibration->glyphs._pc_refchars[n]) + ";");
    AppendLine(text, "}");
  }
  return text;
}

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    // A write may take only part of the text, so each turn continues from what is already written.
    // An interrupted call is repeated; a result of 0 counts as failure, which prevents an endless
    // loop.
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// The folder's entry of a renamed file reaches the disk only with the folder.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a/b.txt" gives "a", "/b.txt" gives "/", and a bare name gives the current folder.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileReplacing(const char* path, const std::string& text) {
  if (path == nullptr || *path == '\0') return false;
  // The temporary file sits beside the target because a rename cannot cross file systems; the
  // process id keeps two processes from sharing one name.
  const std::string temporary = std::string(path) + "." + Decimal(getpid()) + ".tmp";
  // With O_EXCL an existing file of that name makes the call fail and stays untouched.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Whole on the disk before it takes the name: a crash after the rename must not leave a
  // short file where the earlier one was.
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  // Closed even after a failed write, so the descriptor is not leaked; an error reported only here
  // also stops the rename.
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace glyphor
