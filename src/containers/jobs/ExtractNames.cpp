/*
 * Builds the file name under which a page is extracted and the caption of the quick extraction's
 * menu item. Both come in two layers: functions that depend on their arguments alone, and ones
 * that collect those arguments from the settings and the open document. A target name grows from
 * the page's own file name outwards, first the suffix, then the container's prefix, then the
 * custom prefix, and is checked as a whole at the end.
 */
#include "containers/jobs/ExtractNames.h"

#include <algorithm>

#include "containers/ArchiveHooks.h"
#include "containers/modUn7Zip.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "core/modShortcutKeys.h"
#include "language/CLanguage.h"
#include "platform/toolkit/TextBox.h"

namespace containers {
namespace {

constexpr int kQuickExtractRow = 47;
// A folder of this many characters or more is named by its last folder only, cut to this length.
constexpr int kCaptionFolderChars = 15;

using modManageFiles::GetFileName;
using modManageFiles::GetLastFolderName;
using modManageFiles::RemoveExtension;
using modManageFiles::RemoveTrailingSeparator;

// Archive entry names separate folders with "\" as well as "/".
std::string ArchiveEntryPath(const std::string& pageName, const std::string& entryRoot) {
  std::string entry = pageName;
  // A match at position 0 only, so the root is removed just where the path starts with it: with
  // root "/tmp/a/", "/tmp/a/ch1/01.jpg" becomes "ch1/01.jpg". This comes before the separators are
  // changed, as the root is compared as it stands.
  if (!entryRoot.empty() && entry.rfind(entryRoot, 0) == 0) entry.erase(0, entryRoot.size());
  std::replace(entry.begin(), entry.end(), '\\', '/');
  return entry;
}

// The name without folder or extension, and "_" after it when there is one.
std::string NameAndUnderscore(const std::string& path) {
  const std::string name = RemoveExtension(GetFileName(path));
  return name.empty() ? name : name + "_";
}

// Gives a text that ends in "_" or is empty, so it can be put straight in front of a name. For
// "Book.cbz" and the entry "ch1/01.jpg" it is "Book_ch1_", or "Book_" when the last folder is not
// shown.
std::string ContainerPrefix(const std::string& pageName, const ExtractNaming& naming) {
  switch (naming.openMode) {
    case modMainStart::OpenModes::Archive: {
      std::string prefix = RemoveExtension(GetFileName(naming.container)) + "_";
      if (naming.showLastFolder) {
        const std::string folder =
            RemoveTrailingSeparator(GetLastFolderName(ArchiveEntryPath(pageName, naming.entryRoot)));
        // An entry at the archive's root has no folder and gets no second "_".
        if (!folder.empty()) prefix += folder + "_";
      }
      return prefix;
    }
    case modMainStart::OpenModes::Pdf:
      return NameAndUnderscore(naming.sourceDocument);
    case modMainStart::OpenModes::Video:
      return NameAndUnderscore(naming.videoSource);
    default: {
      const std::string folder = RemoveTrailingSeparator(GetLastFolderName(pageName));
      return folder.empty() ? folder : folder + "_";
    }
  }
}

bool IsOneFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string ExtractTargetName(const std::string& pageName, const ExtractNaming& naming) {
  // Only archive entries have "\" turned into a separator; in a file name on disk it is an
  // ordinary character.
  std::string name = GetFileName(
      naming.openMode == modMainStart::OpenModes::Archive ? ArchiveEntryPath(pageName, naming.entryRoot) : pageName);
  if (name.empty()) return name;  // a folder, not a page
  if (naming.customSuffix) {
    // The suffix goes before the page's own extension: a "." in a prefix is no extension.
    const size_t dot = name.rfind('.');
    name = dot == std::string::npos ? name + naming.suffix : name.substr(0, dot) + naming.suffix + name.substr(dot);
  }
  // What is added later stands further left: "01.jpg" with suffix "-x", container "Book_" and
  // prefix "A-" becomes "A-Book_01-x.jpg".
  if (naming.containerPrefix) name = ContainerPrefix(pageName, naming) + name;
  if (naming.customPrefix) name = naming.prefix + name;
  // Checked last because prefix and suffix are free text from the settings and may themselves hold
  // a "/".
  return IsOneFileName(name) ? name : std::string();
}

ExtractNaming CurrentExtractNaming(const std::string& container) {
  const ConfigStore& config = modMainStart::AppConfig;
  ExtractNaming naming;
  naming.openMode = modMainStart::OpenMode;
  naming.container = container;
  naming.sourceDocument = modMainStart::SourceDocumentPath;
  naming.videoSource = modMainStart::VideoSourcePath;
  // For other kinds the root stays empty, and ArchiveEntryPath then removes nothing.
  if (naming.openMode == modMainStart::OpenModes::Archive && modMainStart::ArchiveKind == 3)
    naming.entryRoot = modUn7Zip::Temp7ZipFolder;
  naming.showLastFolder = CurrentArchiveHooks().ShowsLastFolder();
  naming.containerPrefix = cfg::Flag(config, cfg::kExtractContainerPrefixSlot);
  naming.customPrefix = cfg::Flag(config, cfg::kExtractCustomPrefixSlot);
  naming.prefix = config.Slot(cfg::kExtractPrefixTextSlot);
  naming.customSuffix = cfg::Flag(config, cfg::kExtractCustomSuffixSlot);
  naming.suffix = config.Slot(cfg::kExtractSuffixTextSlot);
  return naming;
}

// "/home/me/pics" has 13 characters and is shown whole, as "/home/me/pics/";
// "/home/me/pictures/holiday" has 25 and is shown as "/holiday/".
std::string QuickExtractCaption(const std::string& text, const std::string& folder, const std::string& shortcut) {
  // No folder chosen yet: there is none to name.
  if (folder.empty()) return text + "\t" + shortcut;
  std::string shown = folder;
  if (tk::CharCount(folder) >= kCaptionFolderChars) {
    // The separator is added first so that the last part of the path counts as a folder and not as
    // a file name.
    shown =
        "/" + modMainStart::ShortenText(GetLastFolderName(modManageFiles::AddBackslash(folder)), kCaptionFolderChars);
  }
  return text + modManageFiles::AddBackslash(" " + shown) + "\t" + shortcut;
}

std::string QuickExtractCaption() {
  const ConfigStore& config = modMainStart::AppConfig;
  return QuickExtractCaption(
      AppLanguage.GetString("FRM1_MENU_EXTRACTTOFOLDER2"), config.Slot(cfg::kExtractFolderSlot),
      modShortcutKeys::ShortcutToText(config.Slot(modShortcutKeys::ModifierSlot(kQuickExtractRow)),
                                      config.Slot(modShortcutKeys::KeySlot(kQuickExtractRow)), false));
}

}  // namespace containers
