// Loading a page: find its file, decode it, finish the picture.
#include <algorithm>
#include <map>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PageExtractors.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace modVisualFunctions {
namespace {

// Deletes the file when the last holder lets go, however it ends.
std::shared_ptr<const void> DeleteWhenDone(std::string path) {
  return std::shared_ptr<const void>(
      nullptr, [path = std::move(path)](const void*) { modManageFiles::DeleteFileIfExists(path); });
}

std::string LastLevel(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsNoName(const std::string& level) {
  return level.empty() || level == "." || level == "..";
}

// Each letter of code page 850's upper half, as UTF-8, with its plain look-alike; letters without
// one are not listed and stay as they are.
const std::map<std::string, std::string>& Cp850Lookalikes() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> map;
    for (int code = 128; code < 256; ++code) {
      const std::string byte(1, static_cast<char>(code));
      std::string lookalike = modManageFiles::OemToAsciiLookalike(byte);
      if (std::all_of(lookalike.begin(), lookalike.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
        map.emplace(platform::Cp850ToUtf8(byte), std::move(lookalike));
    }
    return map;
  }();
  return table;
}

// Page names are UTF-8 (decoded from the archive's code page): each letter of code page 850 gets
// the look-alike its byte would get.
std::string AsciiLookalikeOf(const std::string& name) {
  const auto& table = Cp850Lookalikes();
  std::string out;
  for (size_t at = 0; at < name.size();) {
    const auto lead = static_cast<unsigned char>(name[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string letter = name.substr(at, length);
    const auto found = length > 1 ? table.find(letter) : table.end();
    out += found != table.end() ? found->second : letter;
    at += length;
  }
  return out;
}

std::string ReadPageBytes(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes);  // unreadable or too large: no bytes
  return bytes;
}

int extractionsRunning = 0;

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
  hooks.ApplyImageFilters(target);
  if (!options.toAscii) return;
  hooks.ConvertPictureToASCII(options.asciiColours == 1, options.asciiColours == 2, options.asciiFontSize, target,
                              target, tk::FormOf<frmResources>().PictureASCIICharSize, result.asciiRtf,
                              result.asciiText);
}

}  // namespace

std::optional<std::string> ExtractedPageName(const std::string& pageName, bool asciiLookalike) {
  if (IsNoName(LastLevel(pageName))) return std::nullopt;
  std::string name =
      LastLevel(modManageFiles::RemoveExtension(pageName) + ".pmtmp." + modManageFiles::GetExtension(pageName));
  if (IsNoName(name)) return std::nullopt;
  return asciiLookalike ? AsciiLookalikeOf(name) : name;
}

std::string PageExtension(const std::string& pageName) {
  return platform::LowerCase1252(modManageFiles::GetExtension(pageName));
}

PageFile ReadPageFile(const std::string& path) {
  PageFile page;
  if (!modManageFiles::PathExists(path)) return page;
  page.found = true;
  page.path = path;
  page.bytes = ReadPageBytes(path);
  return page;
}

bool ExtractionRunning() {
  return extractionsRunning > 0;
}

PageFile FindPageFile(const std::string& pageName, const std::string& container, const PageDocument& document,
                      bool showErrors) {
  PageFile page;
  if (document.openMode != modMainStart::OpenModes::Archive) return ReadPageFile(pageName);
  std::string workerCopy;
  if (imaging::CurrentPageExtractors().GetPreExtractedFile(pageName, workerCopy)) {
    page.found = true;
    page.path = workerCopy;
    page.bytes = ReadPageBytes(workerCopy);
    return page;
  }
  const bool lookalike = document.archiveKind == 0 || document.archiveKind == 1;
  const std::optional<std::string> name = ExtractedPageName(pageName, lookalike);
  if (!name) return page;
  // Never the program folder: without a work folder the page is not found.
  const std::string temp = document.workFolder ? document.workFolder() : std::string();
  if (temp.empty()) return page;
  const std::string folder = modManageFiles::AddBackslash(temp);
  const ExtractionUnderWay underWay;
  std::shared_ptr<const void> extracted = DeleteWhenDone(folder + *name);
  // What a failed extraction left goes too.
  if (!imaging::ExtractPageOfKind(document.archiveKind, container, pageName, folder, *name, showErrors)) return page;
  page.found = true;
  page.path = folder + *name;
  page.bytes = ReadPageBytes(page.path);
  page.extractedCopy = std::move(extracted);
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
  PageFile page = FindPageFile(pageName, container, options.document, options.showErrors);
  if (!page.found) return {};
  const std::string extension = PageExtension(pageName);
  const DecodedFile decoded = DecodePageFile(page, extension, options.thumbnailSize, modXLibrary::GdiPlusStarted == 1,
                                             imaging::CurrentDecoders());
  page.extractedCopy.reset();  // decoded: the copy goes before the steps below, which may let events run
  return FinishPageImage(target, decoded, extension, options);
}

}  // namespace modVisualFunctions
