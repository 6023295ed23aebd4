#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/OpenModes.h"
#include "imaging/PageRotation.h"
#include "libs/tintrel/tintrel.h"
#include "platform/FileIdentity.h"
#include "platform/codecs/Codecs.h"
#include "platform/surface/Surface.h"

class PictureCache;

namespace platform {
class BackgroundLane;
}
namespace tk {
class PictureBox;
}

// The road from a page name to a picture box, and turning pictures by quarters.
namespace modVisualFunctions {

// The error text of a page step that could not get its pixel memory.
inline constexpr const char* kOutOfMemory = "Out of memory";

// Whether the box shows one of the resource window's placeholder pictures (a page that could not
// be decoded), the very picture the load put there.
bool IsPlaceholderPicture(const tk::PictureBox& box);

// Turns the picture of `source` into `target` (picture and size); `source` is left as it was.
bool RotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                 bool silent);

// What a run of the page filters came to: ok when the page was filtered or needed nothing; after a
// failure, which switched the features concerned off and told the user, not ok. The margin crop's
// own items belong to the main window, so its switching off is handed back for the window to show.
struct FilterResult {
  bool ok = true;
  bool marginCropSwitchedOff = false;
  explicit operator bool() const { return ok; }
};

// Cuts uniform margins off the target's page and, with `normalColour` (the view's colour
// improvement), applies the colour filters the user set; the result becomes its picture.
FilterResult ApplyImageFilters(tk::PictureBox& target, bool normalColour);

// Turns a page-cache slot's picture step by step from the state `current` to `wanted` (at most
// two quarter steps, through the resource window's PictureRotar2) and records in the slot the
// state reached.
void SetCachedRotation(PageRotation current, PageRotation wanted, PictureCache& slot);

// Turns `target` upright by its file's EXIF orientation, through `workBox`.
void ApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, const std::string& path);

// A warning box (exclamation icon, OK, the program's title) between SetFormsTopmost(True) and
// SetFormsTopmost(False).
void ShowWarning(const std::string& description);

// The program's own steps behind RotateImage and ApplyExifOrientation:
// RotateImage's turn, by tintrel_Rotate unless FilterLibraryState(0) is set or `forceOwnLoop`,
// else by our own loop with the library's mapping (FilterLibraryState(1): the library alone). On
// failure `target` gets an unturned copy and, unless `silent`, a message shows; a failure the own
// loop could still mend is run once more with it forced, never silently.
bool RunRotateImage(tk::PictureBox& source, tk::PictureBox& target, tintrel_rotate_type direction, bool forceOwnLoop,
                    bool silent);
// Turns `target` by an EXIF orientation (1 to 8), mirrored ones included, so the page shows as
// the standard defines: the turn through `workBox`, then the mirror that completes 2, 4, 5 and 7.
void RunApplyExifOrientation(tk::PictureBox& workBox, tk::PictureBox& target, int orientation);

// --- Decoding a file: the chain of decoders, chosen by the extension ---

// Decode codes.
constexpr int16_t kDecodeFailed = 1;
constexpr int16_t kDecoded = 2;
constexpr int16_t kWebpLibraryMissing = 3;

// Which road gave the picture. The WebP and imaging-component roads size the box themselves.
enum class DecodeRoad { None, WebP, ImagingComponent, GdiPlus, SystemPicture, Thumbnail };

struct DecodedFile {
  int16_t code = kDecodeFailed;
  tk::PictureRef picture;  // the picture when decoded
  DecodeRoad road = DecodeRoad::None;
  // A failed attempt of the GDI+ road left the target without a picture; other failed roads leave
  // it as it was.
  bool targetEmptied = false;
  int exifOrientation = 1;
  std::string exifDateTime;
};

// The decoders in the design's order for a file's bytes and its (lower-case) extension: WebP for
// "webp" (a missing library ends the chain with code 3), the imaging component for "heic",
// "heif" and an undecoded "webp", then GDI+ when started, then the system picture loader, or for
// "tif" and "png" two more GDI+ attempts, and the imaging component as the last resort. The
// extension picks the roads; the content picks the decoder on each. Pure: any thread.
DecodedFile DecodeImageFile(std::string_view bytes, const std::string& extension, bool gdiPlusStarted,
                            const codecs::Decoders& decoders);
// The thumbnail of the file at `path` (whose bytes these are) within size x size from the shell's
// thumbnailer (its cache, else these bytes), else the whole file decoded; "heic", "webp" and
// "heif" are always decoded whole. Any thread.
DecodedFile DecodeThumbnailFile(std::string_view bytes, const std::string& path, const std::string& extension,
                                int32_t size, bool gdiPlusStarted, const codecs::Decoders& decoders);
// Puts what a decode gave into a box: the picture (and, on the roads that do it, the box's size)
// or, after a failed GDI+ road, no picture.
void ShowDecodedFile(tk::PictureBox& target, const DecodedFile& decoded);

// The adapters over a file: the decode code (2 decoded, 1 failed, 3 the WebP library missing).
int16_t LoadImageFileToPicture(tk::PictureBox& target, const std::string& path, const std::string& extension);
int16_t LoadThumbnailToPicture(tk::PictureBox& target, const std::string& path, const std::string& extension,
                               int32_t size);
// Whether the box cannot make its drawn image its picture (too large, or no client area); when it
// can, the drawn image becomes its picture.
bool IsPictureInvalid(tk::PictureBox& box);

// --- Loading a page: find, decode, finish ---

// Where the pages of the open document are: files of their own, or entries of an archive that are
// extracted into the run's work folder.
struct PageDocument {
  modMainStart::OpenModes openMode =
      modMainStart::OpenModes::Nothing;  // as modMainStart::OpenMode; Archive: the pages are entries of `container`
  int16_t archiveKind = -1;              // as modMainStart::ArchiveKind: which extractor reads the archive
  // The work folder, made when missing; "" when none can be made. Asked only when a page must be
  // extracted, so nothing else makes one.
  std::function<std::string()> workFolder;
};

struct PageLoadOptions {
  bool showErrors = false;    // the extractors tell their failures
  int32_t thumbnailSize = 0;  // 0: the whole file; above 0: a thumbnail of this many pixels
  bool applyFilters = false;  // the page filters, and the ASCII art when `toAscii`
  bool skipExif = false;      // no turn by the EXIF orientation
  // The turn of every page (the turn-all items): None, or a quarter either way.
  PageRotation turnAll = PageRotation::None;
  bool toAscii = false;       // the ASCII-art view: a filtered page is converted
  bool normalColour = false;  // the colour improvement: the filters improve a filtered page's colours
  // What the settings say (ForOpenDocument fills these): pages are turned by their EXIF
  // orientation; the ASCII art's colour mode (1 or 2, else none) and font size.
  bool exifTurn = false;
  int16_t asciiColours = 0;
  int32_t asciiFontSize = 0;
  PageDocument document;
  // The scratch box the turns work in; nullptr: the resource window's PictureRotar2.
  tk::PictureBox* workBox = nullptr;
  // The page's file is read and decoded on the platform's waited lane while this thread lets events
  // run (a page to show), not here; a thumbnail's always is, on the background lane.
  bool decodeAside = false;
};
// `options` with what the settings and the open document say (the fields above that ForOpenDocument
// fills): every caller of the loader asks for a page this way, so the loader reads no state of its own.
PageLoadOptions ForOpenDocument(PageLoadOptions options);

// The page name's extension in lower case: what decides the decoders' roads.
std::string PageExtension(const std::string& pageName);

struct PageFile {
  bool found = false;
  // Not found because the page had no room on disk, or, read ahead, was left to its show
  // (ArchiveBudget.h): it is still a page.
  bool noRoom = false;
  // Not found because its archive changed on disk since it was listed
  // (containers::PagesMissedByChange): it is still a page.
  bool archiveChanged = false;
  std::string bytes;  // what could be read of it (an unreadable file gives none)
  std::string path;   // the file they were read from, there while this lasts (none: no file was left)
  // An extracted copy is deleted when the last copy of this ends.
  std::shared_ptr<const void> extractedCopy;
};
// Step 1: the page's file (the page itself, the worker's copy, or an extraction into the
// document's work folder) and its bytes. An extracted copy lives as long as the PageFile (a failed
// extraction's is deleted before this returns). Once the program's end is requested the reading
// and extracting give up: a page then is found with no bytes (it keeps its place in the list).
PageFile FindPageFile(const std::string& pageName, const std::string& container, const PageDocument& document,
                      bool showErrors);
// Step 1 without the read, for a reader on another thread: the page's file as FindPageFile finds it,
// an extracted copy moved to a name of its own (so another extraction of the page never meets it)
// and deleted when the last copy of the PageFile ends. No bytes are read.
PageFile ExtractPageFile(const std::string& pageName, const std::string& container, const PageDocument& document,
                         bool showErrors);
// Step 1 for a file of its own (an image, a converted page, the worker's copy): not found when it
// does not exist; no bytes when the reading gave up for the program's end or `stop`. Any thread.
PageFile ReadPageFile(const std::string& path, const std::stop_token& stop = {});
// An extraction of FindPageFile or ExtractPageFile is under way (its temporary file may be in use).
bool ExtractionRunning();
// Step 2 (any thread): the decoders' chain, or the thumbnail road.
DecodedFile DecodePageFile(const PageFile& page, const std::string& extension, int32_t thumbnailSize,
                           bool gdiPlusStarted, const codecs::Decoders& decoders);
// Steps 1 and 2 for a page located but not read: its file read and decoded (a thumbnail when
// `thumbnailSize` is not 0) on `lane` while this thread lets events run, as the loader may; a page
// (not a thumbnail) decoded at once shows without any event run first. Nothing once the program's
// end is requested or the work given up (platform::GivenUp): the wait gives up then, and what the
// lane was doing is let go.
std::optional<DecodedFile> DecodeOnLane(platform::BackgroundLane& lane, const PageFile& page,
                                        const std::string& extension, int32_t thumbnailSize, bool gdiPlusStarted,
                                        const codecs::Decoders& decoders);
// Which page's contents a decode is of: page `pageName` of `container`, and the stamp of the file it
// is read from, taken before it is read: the page's own file, or for a page of an archive the
// archive's (whatever copy is read, it is extracted from there). A page whose file cannot be
// stamped is no page a decode is left for.
struct PageContents {
  std::string pageName, container;
  std::optional<platform::FileStamp> source;
  bool operator==(const PageContents&) const = default;
};
PageContents ContentsOf(const std::string& pageName, const std::string& container, const PageDocument& document);
// DecodeOnLane for the page of `contents` to show, on the platform's waited lane, with one
// difference: a wait given up while the program goes on (the reader asked for something else) leaves
// the decode running, for the page's next load to take (TakeDecodeLeft). One decode is left at a
// time; this lets go of the one left before, so that it never waits behind it.
std::optional<DecodedFile> DecodePageToShow(const PageContents& contents, const PageFile& page,
                                            const std::string& extension, bool gdiPlusStarted,
                                            const codecs::Decoders& decoders);
// What the decode left for the page gave, waited for with events running as DecodePageToShow waits:
// the page is not read again. Nothing when none was left for these contents (one left for another
// page, or for a file since replaced or changed, is let go) or when the wait gives up again (it
// stays left).
std::optional<DecodedFile> TakeDecodeLeft(const PageContents& contents, const codecs::Decoders& decoders);
// The decode left, if any, is cancelled and forgotten: another document is open, where it has no
// place, or another page is on screen.
void LetGoOfDecodeLeft();
struct PageLoadResult {
  bool found = false;
  int16_t code = kDecodeFailed;  // when found
  // The target's outer size in twips after decoding and turning, when found.
  int32_t width = 0, height = 0;
  // The page's ASCII art; empty unless the page was converted.
  std::string asciiRtf, asciiText;
  // The margin crop failed and its setting was switched off: the window unticks its items.
  bool marginCropSwitchedOff = false;
};
// Step 3 (UI thread): the picture or its placeholder into the target, the EXIF turn, the turn-all,
// the filters and the ASCII art, as `options` ask; a found page's result.
PageLoadResult FinishPageImage(tk::PictureBox& target, const DecodedFile& decoded, const std::string& extension,
                               const PageLoadOptions& options);
// The three steps in a row.
PageLoadResult LoadPage(tk::PictureBox& target, const std::string& pageName, const std::string& container,
                        const PageLoadOptions& options);

// Loads a page of the page list into `target` through the page-loading step in force (LoadPage
// unless a test replaced it). Not found when its file cannot be found or extracted; a file that
// cannot be decoded, and a page that had no room on disk, are found and give a placeholder picture
// (with `showErrors`, why a page had no room is told once for each archive and reason). Once the
// program's end is requested a page decoded aside is found with its placeholder, a thumbnail not;
// a page whose work is given up while the program goes on is not found (platform::GivenUp).
PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName, const std::string& container,
                             const PageLoadOptions& options);

}  // namespace modVisualFunctions
