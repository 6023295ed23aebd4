// Loading a page: find its file, decode it, finish the picture.

#include <cstdio>
#include <set>
#include <utility>

#include "containers/ArchiveBudget.h"
#include "containers/DocumentReaders.h"
#include "containers/modArchiveNames.h"
#include "containers/modMultiThreadingExtract.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/EndRequest.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace modVisualFunctions {
namespace {

// Deletes the file when the last holder lets go, however it ends.
class FileDeletedWhenDone {
 public:
  explicit FileDeletedWhenDone(std::string path) : path_(std::move(path)) {}
  ~FileDeletedWhenDone() { modManageFiles::DeleteFileIfExists(path_); }
  FileDeletedWhenDone(const FileDeletedWhenDone&) = delete;
  FileDeletedWhenDone& operator=(const FileDeletedWhenDone&) = delete;

 private:
  std::string path_;
};

// Not empty while it lasts, so that a PageFile can tell an extracted copy from a file of its own.
std::shared_ptr<const void> DeleteWhenDone(std::string path) {
  return std::make_shared<const FileDeletedWhenDone>(std::move(path));
}

// Unreadable, too large, or given up for the program's end or `stop`: no bytes.
std::string ReadPageBytes(const std::string& path, const std::stop_token& stop) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes,
                          [&stop] { return stop.stop_requested() || platform::EndRequested(); });
  return bytes;
}

int extractionsRunning = 0;

// Why a page had no room, told once for each archive and reason: a comic read on past such pages
// is not interrupted at each of them.
void TellNoRoomOnce(const std::string& pageName) {
  static std::set<std::pair<std::string, bool>> told;
  const std::optional<containers::RoomRefusal> refusal = containers::LastRoomRefusal();
  if (!refusal || !told.insert({refusal->archive, refusal->diskFull}).second) return;
  modMainStart::ShowGuardedBox(containers::RoomRefusalText(*refusal, modManageFiles::GetFileName(pageName)),
                               tk::vbExclamation, "");
}

// Counts the extraction while it and the reading of its file last.
class ExtractionUnderWay {
 public:
  ExtractionUnderWay() { ++extractionsRunning; }
  ~ExtractionUnderWay() { --extractionsRunning; }
  ExtractionUnderWay(const ExtractionUnderWay&) = delete;
  ExtractionUnderWay& operator=(const ExtractionUnderWay&) = delete;
};

tk::PictureBox& WorkBoxOf(const PageLoadOptions& options) {
  return options.workBox != nullptr ? *options.workBox : tk::FormOf<frmResources>().PictureRotar2;
}

void ShowPlaceholder(tk::PictureBox& target, int16_t code, const std::string& extension) {
  frmResources& resources = tk::FormOf<frmResources>();
  if (code == kWebpLibraryMissing)
    target.SetPicture(resources.ImageFileNotValiddroskel.Picture());
  else if (extension == "heic" || extension == "heif")
    target.SetPicture(resources.ImageFileNotValidHEIC.Picture());
  else
    target.SetPicture(resources.ImageFileNotValid.Picture());
}

}  // namespace

bool IsPlaceholderPicture(const tk::PictureBox& box) {
  const tk::PictureRef& picture = box.Picture();
  if (!picture) return false;
  frmResources& resources = tk::FormOf<frmResources>();
  for (const tk::Image* placeholder :
       {&resources.ImageFileNotValid, &resources.ImageFileNotValidHEIC, &resources.ImageFileNotValiddroskel})
    if (placeholder->Picture() == picture) return true;
  return false;
}

namespace {

// Only a quarter either way turns every page.
void TurnAll(tk::PictureBox& target, tk::PictureBox& work, PageRotation turnAll) {
  if (turnAll != PageRotation::QuarterClockwise && turnAll != PageRotation::QuarterAnticlockwise) return;
  if (imaging::CurrentImagingHooks().RotateImage(target, work, *TintrelRotateType(turnAll), false, false))
    target.SetPicture(work.Picture());
  work.SetPicture(nullptr);
}

void FilterAndConvert(tk::PictureBox& target, const PageLoadOptions& options, PageLoadResult& result) {
  imaging::ImagingHooks& hooks = imaging::CurrentImagingHooks();
  result.marginCropSwitchedOff = hooks.ApplyImageFilters(target, options.normalColour).marginCropSwitchedOff;
  if (!options.toAscii) return;
  hooks.ConvertPictureToASCII(options.asciiColours == 1, options.asciiColours == 2, options.asciiFontSize, target,
                              target, tk::FormOf<frmResources>().PictureASCIICharSize, result.asciiRtf,
                              result.asciiText);
}

}  // namespace

std::string PageExtension(const std::string& pageName) {
  return platform::LowerCase1252(modManageFiles::GetExtension(pageName));
}

PageFile ReadPageFile(const std::string& path, const std::stop_token& stop) {
  PageFile page;
  if (!modManageFiles::PathExists(path)) return page;
  page.found = true;
  page.path = path;
  page.bytes = ReadPageBytes(path, stop);
  return page;
}

bool ExtractionRunning() {
  return extractionsRunning > 0;
}

namespace {

// Step 1 without the read: the page's file, extracted when it must be.
PageFile LocatePageFile(const std::string& pageName, const std::string& container, const PageDocument& document,
                        bool showErrors) {
  PageFile page;
  if (document.openMode != modMainStart::OpenModes::Archive) {
    page.found = modManageFiles::PathExists(pageName);
    if (page.found) page.path = pageName;
    return page;
  }
  std::string workerCopy;
  if (modMultiThreadingExtract::GetPreExtractedFile(pageName, workerCopy)) {
    page.found = true;
    page.path = workerCopy;
    return page;
  }
  const bool lookalike = document.archiveKind == 0 || document.archiveKind == 1;
  const std::optional<std::string> name = modArchiveNames::ExtractedPageName(pageName, lookalike);
  if (!name) return page;
  // Never the program folder: without a work folder the page is not found.
  const std::string temp = document.workFolder ? document.workFolder() : std::string();
  if (temp.empty()) return page;
  const std::string folder = modManageFiles::AddBackslash(temp);
  std::shared_ptr<const void> extracted = DeleteWhenDone(folder + *name);
  const uint64_t refusedBefore = containers::RefusedClaims();
  const uint64_t leftBefore = containers::PagesLeftToShow();
  const uint64_t changedBefore = containers::PagesMissedByChange();
  // What a failed extraction left goes too. One given up for the program's end proves nothing
  // about the page, which keeps its place in the list (found, with nothing to read).
  if (!containers::ExtractPageOfKind(document.archiveKind, container, pageName, folder, *name, showErrors) &&
      !platform::EndRequested()) {
    page.noRoom = containers::RefusedClaims() != refusedBefore || containers::PagesLeftToShow() != leftBefore;
    page.archiveChanged = containers::PagesMissedByChange() != changedBefore;
    return page;
  }
  page.found = true;
  // An extractor that told the page's damage itself says done and leaves no file: the page is
  // found with no file, nothing to read (its placeholder).
  if (!modManageFiles::PathExists(folder + *name)) return page;
  page.path = folder + *name;
  page.extractedCopy = std::move(extracted);
  return page;
}

// The extracted copy under a name no other extraction of the page uses; a copy that cannot be
// moved is not found.
void MoveToOwnName(PageFile& page) {
  static uint64_t moves = 0;
  if (!page.extractedCopy) return;
  const std::string own = page.path + "." + std::to_string(++moves);
  if (std::rename(page.path.c_str(), own.c_str()) != 0) {
    if (!platform::EndRequested()) page = PageFile{};
    return;
  }
  page.path = own;
  page.extractedCopy = DeleteWhenDone(own);
}

}  // namespace

PageFile FindPageFile(const std::string& pageName, const std::string& container, const PageDocument& document,
                      bool showErrors) {
  const ExtractionUnderWay underWay;
  PageFile page = LocatePageFile(pageName, container, document, showErrors);
  if (page.found) page.bytes = ReadPageBytes(page.path, {});
  return page;
}

PageContents ContentsOf(const std::string& pageName, const std::string& container, const PageDocument& document) {
  const bool archive = document.openMode == modMainStart::OpenModes::Archive;
  return {pageName, container, platform::StampOf(archive ? container : pageName)};
}

PageFile ExtractPageFile(const std::string& pageName, const std::string& container, const PageDocument& document,
                         bool showErrors) {
  const ExtractionUnderWay underWay;
  PageFile page = LocatePageFile(pageName, container, document, showErrors);
  MoveToOwnName(page);
  return page;
}

DecodedFile DecodePageFile(const PageFile& page, const std::string& extension, int32_t thumbnailSize,
                           bool gdiPlusStarted, const codecs::Decoders& decoders) {
  if (thumbnailSize != 0)
    return DecodeThumbnailFile(page.bytes, page.path, extension, thumbnailSize, gdiPlusStarted, decoders);
  return DecodeImageFile(page.bytes, extension, gdiPlusStarted, decoders);
}

PageLoadResult FinishPageImage(tk::PictureBox& target, const DecodedFile& decoded, const std::string& extension,
                               const PageLoadOptions& options) {
  PageLoadResult result;
  result.found = true;
  result.code = decoded.code;
  const bool ok = decoded.code == kDecoded;
  ShowDecodedFile(target, decoded);
  if (!ok) ShowPlaceholder(target, decoded.code, extension);
  tk::PictureBox& work = WorkBoxOf(options);
  if (options.exifTurn && ok && !options.skipExif)
    imaging::CurrentImagingHooks().ApplyExifOrientation(work, target, decoded.exifOrientation);
  TurnAll(target, work, options.turnAll);
  result.width = static_cast<int32_t>(modMainStart::RoundHalfToEven(target.Width()));
  result.height = static_cast<int32_t>(modMainStart::RoundHalfToEven(target.Height()));
  if (options.thumbnailSize == 0 && ok && options.applyFilters) FilterAndConvert(target, options, result);
  return result;
}

PageLoadResult LoadPage(tk::PictureBox& target, const std::string& pageName, const std::string& container,
                        const PageLoadOptions& options) {
  // A thumbnail's file, and a page's decoded aside, is read and decoded on a lane, other pages' here.
  const bool thumbnail = options.thumbnailSize != 0;
  const bool aside = thumbnail || options.decodeAside;
  const std::string extension = PageExtension(pageName);
  const codecs::Decoders& decoders = imaging::CurrentDecoders();
  // A page to show whose decode was given up earlier is neither extracted nor decoded again, while
  // its file is the one that was decoded.
  const bool toShow = options.decodeAside && !thumbnail;
  const PageContents contents = toShow ? ContentsOf(pageName, container, options.document) : PageContents{};
  if (toShow) {
    if (const std::optional<DecodedFile> left = TakeDecodeLeft(contents, decoders))
      return FinishPageImage(target, *left, extension, options);
    if (platform::GiveUpRequested()) return {};
  }
  PageFile page = aside ? ExtractPageFile(pageName, container, options.document, options.showErrors)
                        : FindPageFile(pageName, container, options.document, options.showErrors);
  if (!page.found && page.noRoom) {
    if (options.showErrors) TellNoRoomOnce(pageName);
    return FinishPageImage(target, DecodedFile{}, extension, options);
  }
  if (!page.found) return {};
  const bool gdiPlusStarted = modXLibrary::GdiPlusStarted == 1;
  std::optional<DecodedFile> decoded;
  if (thumbnail)
    decoded =
        DecodeOnLane(platform::BackgroundJobs(), page, extension, options.thumbnailSize, gdiPlusStarted, decoders);
  else if (aside)
    decoded = DecodePageToShow(contents, page, extension, gdiPlusStarted, decoders);
  else
    decoded = DecodePageFile(page, extension, 0, gdiPlusStarted, decoders);
  page.extractedCopy.reset();  // decoded: the copy goes before the steps below, which may let events run
  // The decode was given up. At the program's end a page keeps its place, as one found with nothing
  // to read; given up while the program goes on, nothing of it is taken here (a page to show is
  // left decoding for its next load).
  if (!decoded && (thumbnail || platform::GiveUpRequested())) return {};
  return FinishPageImage(target, decoded.value_or(DecodedFile{}), extension, options);
}

}  // namespace modVisualFunctions
