#include "core/modFileAssoc.h"

#include <limits>
#include <optional>
#include <string_view>

#include "core/HookSlot.h"
#include "core/modManageFiles.h"
#include "platform/Files.h"
#include "platform/NameNumbers.h"
#include "platform/TextEncoding.h"
#include "platform/codecs/Encoders.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/toolkit/EventLoop.h"

namespace modFileAssoc {
namespace {

struct ExtensionType {
  const char* extension;
  const char* mimeType;
};
constexpr ExtensionType kTypes[] = {
    {"cbz", "application/vnd.comicbook+zip"},
    {"cbr", "application/vnd.comicbook-rar"},
    {"cb7", "application/x-cb7"},
    {"cbt", "application/x-cbt"},
    {"cba", "application/x-cba"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"jfif", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"png", "image/png"},
    {"webp", "image/webp"},
    {"heic", "image/heic"},
    {"heif", "image/heif"},
    {"tif", "image/tiff"},
};

// The shared MIME database has no type for ACE comics: the program brings its own.
constexpr const char* kCbaPackage = "pelmorad-cba.xml";
constexpr const char* kCbaPackageXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-cba\">\n"
    "    <comment>Comic book archive (ACE)</comment>\n"
    "    <glob pattern=\"*.cba\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// The program's icon in the hicolor theme, the same name for every build.
constexpr const char* kIconName = "pelmorad";
constexpr int kIconSizes[] = {16, 32, 48, 128};

constexpr std::string_view kOwnEntryPrefix = "pelmorad_";
constexpr std::string_view kDesktopSuffix = ".desktop";

std::string Lower(std::string_view text) {
  return platform::LowerCase1252(text);
}

void InstallProgramIcon(const platform::XdgFolders& xdg, const core::IconDrawer& draw) {
  for (int size : kIconSizes) {
    std::string png;
    const tk::PictureRef icon = draw(size);
    if (icon && codecs::Encode(*icon, codecs::EncodeFormat::Png, {}, png))
      platform::InstallIcon(xdg, kIconName, size, png);
  }
}

// The version of a desktop id (in lower case) of the shape the program's ProgIDs give, this build's
// and the older ones' alike: "pelmorad_", a number, "_", a number, ".desktop", each number as
// written (no leading zero), the two read together as AssociationVersionOf reads them, within its
// 32 bits. None for any other entry whose name begins so: that is the user's (a launcher of his
// own, a copy he keeps) or another program's.
std::optional<uint64_t> OwnEntryVersion(std::string_view id) {
  if (!id.starts_with(kOwnEntryPrefix) || !id.ends_with(kDesktopSuffix)) return std::nullopt;
  id.remove_prefix(kOwnEntryPrefix.size());
  id.remove_suffix(kDesktopSuffix.size());
  const size_t between = id.find('_');
  if (between == std::string_view::npos) return std::nullopt;
  constexpr uint64_t kHighest = std::numeric_limits<int32_t>::max();
  const std::string_view major = id.substr(0, between), minor = id.substr(between + 1);
  if (!platform::NumberInName(major, 0, kHighest) || !platform::NumberInName(minor, 0, kHighest)) return std::nullopt;
  // A major 0 adds no digit of value.
  const std::string digits = major == "0" ? std::string(minor) : std::string(major) + std::string(minor);
  return platform::NumberInName(digits, 0, kHighest);
}

// Older entries of the program's own that no default names any more: an upgrade leaves none behind.
void RemoveOlderOwnEntries(const platform::XdgFolders& xdg, const std::string& progId) {
  const int32_t written = core::AssociationVersionOf(progId, false);
  for (const std::string& id : platform::UserDesktopEntries(xdg)) {
    const std::string lower = Lower(id);
    const std::optional<uint64_t> version = OwnEntryVersion(lower);
    if (!version || lower == DesktopIdOf(progId)) continue;
    if (*version > 0 && *version < static_cast<uint64_t>(written) && !platform::NamedByAnyDefault(xdg, id))
      platform::RemoveUserDesktopEntry(xdg, id);
  }
}

// The file of a ProgID's entry: its id as written, else in lower case; "" when neither is installed.
std::string EntryFileOf(const platform::XdgFolders& xdg, const std::string& progId) {
  const std::string exact = platform::FindDesktopEntry(xdg, progId + std::string(kDesktopSuffix));
  return exact.empty() ? platform::FindDesktopEntry(xdg, DesktopIdOf(progId)) : exact;
}

// The default value of a key under the classes root, as the desktop's files give it.
std::optional<std::string> ClassesDefaultValue(std::string key) {
  while (!key.empty() && key.back() == '\\') key.pop_back();
  if (key.empty()) return std::nullopt;
  std::string value;
  if (key.front() == '.') {
    value = GetExtensionProgID(key.substr(1));
  } else {
    const size_t slash = key.find('\\');
    const std::string progId = key.substr(0, slash);
    const std::string sub = slash == std::string::npos ? "" : Lower(key.substr(slash + 1));
    const std::string file = EntryFileOf(platform::CurrentXdgFolders(), progId);
    if (file.empty()) return std::nullopt;
    std::string entry;
    if (platform::ReadWholeFile(file, entry, 1u << 20) != platform::ReadStatus::Ok) return std::nullopt;
    if (sub.empty())
      value = platform::DesktopEntryValue(entry, "Name");
    else if (sub == "defaulticon")
      value = platform::DesktopEntryValue(entry, "Icon");
    else if (sub == "shell\\open\\command")
      value = platform::DesktopEntryValue(entry, "Exec");
  }
  if (value.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string MimeTypeOfExtension(const std::string& extension) {
  const std::string lower = Lower(extension);
  for (const ExtensionType& type : kTypes) {
    if (lower == type.extension) return type.mimeType;
  }
  return "";
}

std::string DesktopIdOf(const std::string& progId) {
  return Lower(progId) + std::string(kDesktopSuffix);
}

void RegisterFileExtension(const std::string& extension, const std::string& programFolder,
                           const std::string& programName, const std::string& progId, const std::string& description,
                           const core::IconDrawer& icon) {
  tk::DoEvents();
  const std::string mimeType = MimeTypeOfExtension(extension);
  if (mimeType.empty() || progId.empty()) return;
  const platform::XdgFolders xdg = platform::CurrentXdgFolders();
  const std::string id = DesktopIdOf(progId);
  platform::DesktopEntryFields fields;
  fields.name = description;
  fields.exec = platform::ExecOpeningFile(modManageFiles::AddBackslash(programFolder) + programName);
  if (icon) {
    InstallProgramIcon(xdg, icon);
    fields.icon = kIconName;
  }
  if (mimeType == "application/x-cba") platform::InstallMimePackage(xdg, kCbaPackage, kCbaPackageXml);
  if (platform::WriteDesktopEntry(xdg, id, fields, mimeType)) platform::SetDefaultApplication(xdg, mimeType, id);
  platform::UpdateDesktopDatabase(xdg);
  RemoveOlderOwnEntries(xdg, progId);
}

std::string GetExtensionProgID(const std::string& extension) {
  const std::string mimeType = MimeTypeOfExtension(extension);
  if (mimeType.empty()) return "";
  std::string id = platform::DefaultDesktopEntry(platform::CurrentXdgFolders(), mimeType);
  if (id.ends_with(kDesktopSuffix)) id.resize(id.size() - kDesktopSuffix.size());
  return id;
}

int32_t GetAssociationVersion(const std::string& extension, bool claimForeign) {
  return core::AssociationVersionOf(GetExtensionProgID(extension), claimForeign);
}

std::string RegQueryStringValue(uint32_t root, const std::string& key, const std::string& valueName,
                                const std::string& defaultText) {
  if (root != HKEY_CLASSES_ROOT || !valueName.empty()) return defaultText;
  return ClassesDefaultValue(key).value_or(defaultText);
}

std::string RegQueryDefaultValue(const std::string& key, uint32_t root) {
  return RegQueryStringValue(root, key, "", "");
}

}  // namespace modFileAssoc
