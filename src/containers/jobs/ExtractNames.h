#pragma once

#include <cstdint>
#include <string>

#include "core/OpenModes.h"

// The names of extraction: the file name a page gets in the destination folder, and the caption
// of the quick extraction's menu item, which names the folder it writes to.
namespace containers {

// How many recent extraction folders are kept, newest first from cfg::kExtractFoldersSlot.
inline constexpr int kLastDestinations = 10;

// What a page's target name depends on besides the page's own name.
struct ExtractNaming {
  modMainStart::OpenModes openMode =
      modMainStart::OpenModes::Nothing;  // Archive, Pdf (converted document), Video (frames); anything else images
  std::string container;                 // the page list's container path: the archive, for an archive
  std::string sourceDocument;            // the converted document (PDF), for OpenModes::Pdf
  std::string videoSource;               // the video whose frames are open, for OpenModes::Video
  std::string entryRoot;                 // archives unpacked whole (7z, tar): the folder their page paths start with
  bool showLastFolder = false;           // the pages lie in more than one folder
  bool containerPrefix = false;
  bool customPrefix = false;
  std::string prefix;
  bool customSuffix = false;
  std::string suffix;
};

// The page's file name with, in front, the custom prefix, then the container's name and "_" (an
// archive's name, and the entry's folder and "_" when the pages lie in several folders; a
// document's or video's name; for images the folder holding the file), and the custom suffix
// before its extension. Archive entry names may separate folders with "\" too. "" when the result
// is no single file name ("", ".", "..", or holding "/" or NUL): nothing may land outside the
// destination.
std::string ExtractTargetName(const std::string& pageName, const ExtractNaming& naming);

// The naming settings and the open document as they stand, for a list whose container is `container`.
ExtractNaming CurrentExtractNaming(const std::string& container);

// The quick-extraction item's caption: `text`, a blank and the folder with a "/" after it (a
// folder of 15 characters or more shown as "/" and its last folder's name, cut to 13 characters
// and ".." beyond 15), a tab and the shortcut's text. With no folder, the text, the tab and the
// shortcut.
std::string QuickExtractCaption(const std::string& text, const std::string& folder, const std::string& shortcut);
// The same for the folder of line 65, in the selected language, with the quick extraction's shortcut.
std::string QuickExtractCaption();

}  // namespace containers
