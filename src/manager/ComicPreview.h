#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/HookSlot.h"

namespace tk {
class ListBox;
}

// What the comic manager's preview knows without its window: the kind of a comic file by its
// first bytes, the quiet listers and extractors of each kind, the names of its temporary copies,
// the texts of its labels, the reading of an info file and where the cover goes in the area.
namespace manager {

// The kind decides the lister and the extractor; only the first bytes count. Every file that is
// neither ZIP, ACE nor 7z goes to the RAR reader, which reads RAR alone (a tar gives no pages).
enum class PreviewKind { Zip, Ace, SevenZip, Rar };
PreviewKind PreviewKindOf(const std::string& path);

// The listers and extractors the preview reads archives with: never a password prompt, never a
// message. The defaults are the archive layer's (ZIP on its third reader object).
// A seam because the ACE and 7z readers start outside programs: tests install their own archives.
class PreviewArchiveHooks {
 public:
  virtual ~PreviewArchiveHooks() = default;
  // Fills `list` with the page entries; the info entry's name comes back when `wantInfo`. With a
  // `listIndex` other than -1 the ZIP and RAR listers let events run after each entry and give up
  // (false) once the manager has (containers::ArchiveHooks::PreviewListingAbandoned).
  virtual bool List(PreviewKind kind, const std::string& path, tk::ListBox& list, bool wantInfo, std::string& infoEntry,
                    int32_t listIndex);
  // Writes one entry as folder + fileName with ArchivePassword. A true answer is not proof: the
  // ZIP reader answers true for a wrong password and writes nothing.
  virtual bool Extract(PreviewKind kind, const std::string& path, const std::string& entry, const std::string& folder,
                       const std::string& fileName);
};

inline PreviewArchiveHooks& CurrentPreviewArchiveHooks() {
  return core::HookSlot<PreviewArchiveHooks>::Current();
}
using ScopedPreviewArchiveHooks = core::HookSlot<PreviewArchiveHooks>::Scoped;

// "24    (12.35 MB)": the image count, four blanks, the size in millions of bytes with two
// decimals and the user's decimal separator.
std::string ImageCountLine(int count, uintmax_t bytes);
// An info value as its label shows it: "-" when empty, else at most 25 characters (23 and "..").
std::string InfoLabelText(const std::string& value);
// The copy of the info entry: the last level of its name. "" when that is no name.
std::string InfoCopyName(const std::string& entry);
// The copy of the cover: the last level of its name with ".pmtmp." before the extension
// ("Comics/Vol 1/page001.jpg" gives "page001.pmtmp.jpg"); none when that is no name.
std::optional<std::string> CoverCopyName(const std::string& entry);

// The author, date and type of an extracted info file: ComicInfo read as XML (by the extension),
// anything else by its "AUTHOR-> ", "DATE-> " and "TYPE-> " lines, the last of each winning.
// False when the file cannot be read.
bool ReadInfoValues(const std::string& folder, const std::string& fileName, std::array<std::string, 3>& values);

// Where a cover of the given size goes in the preview area (all in twips): scaled by the larger
// of its two ratios to the area, so it fits with its proportions kept and a small cover is
// enlarged to reach two opposite edges, and centred.
struct CoverPlacement {
  double left = 0, top = 0, width = 0, height = 0;
};
CoverPlacement PlaceCover(double coverWidth, double coverHeight, double areaWidth, double areaHeight);

}  // namespace manager
