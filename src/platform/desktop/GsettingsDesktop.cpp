/*
 * Reads and sets the desktop background by running the gsettings tool, one key operation per run.
 * Each public read or write makes a local Gsettings object that carries the schema, the reason
 * text and one Deadline through all its runs. Style numbers are turned into picture-options names
 * when writing and back when reading, while paths travel as URIs. The first failed run ends the
 * operation with false, and settings made before it stay in place.
 */
#include <string_view>

#include "platform/desktop/DesktopBackends.h"

namespace platform::desktop {
namespace {

constexpr const char* kProgram = "gsettings";
constexpr const char* kPackage = "Debian package libglib2.0-bin";

// The style's picture-options value; "" for a text beyond the three.
std::string OptionOf(const std::string& style) {
  if (style == "0") return "stretched";
  if (style == "1") return "centered";
  if (style == "2") return "wallpaper";
  return "";
}

// A GVariant string as gsettings prints it ('text', with \' and \\ inside) back to its text.
std::string StringValue(const std::string& printed) {
  std::string_view text = printed;
  // Only a matching pair of outer quotes is stripped; the size check keeps a lone quote from
  // counting as both ends.
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') && text.back() == text.front())
    text = text.substr(1, text.size() - 2);
  std::string value;
  for (size_t i = 0; i < text.size(); ++i) {
    // The backslash is skipped and the next character taken as it is, so it\'s becomes it's; a
    // backslash at the very end is kept.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return value;
}

class Gsettings {
 public:
  Gsettings(const std::string& schema, std::string& reason) : schema_(schema), reason_(reason) {}

  bool Run(std::vector<std::string> arguments, std::string* output = nullptr) {
    std::string captured;
    const bool ran = RunTool(kProgram, arguments, kPackage, deadline_, captured, reason_);
    // Handed over even when the run failed, so callers check the result before using it.
    if (output != nullptr) *output = captured;
    return ran;
  }
  bool Get(const std::string& key, std::string& value) {
    std::string output;
    if (!Run({"get", schema_, key}, &output)) return false;
    value = StringValue(LastLine(output));
    return true;
  }
  bool Set(const std::string& key, const std::string& value) {
    // Quoted as a GVariant string; the values here hold no quote or backslash.
    return Run({"set", schema_, key, "'" + value + "'"});
  }
  bool Reset(const std::string& key) { return Run({"reset", schema_, key}); }
  bool HasKey(const std::string& key, bool& has) {
    std::string output;
    if (!Run({"list-keys", schema_}, &output)) return false;
    // The added newlines make only a whole line match: picture-uri is not found in a list that
    // holds just picture-uri-dark.
    has = ("\n" + output + "\n").find("\n" + key + "\n") != std::string::npos;
    return true;
  }

 private:
  // Both references point at the caller's strings, which must outlive this object.
  const std::string& schema_;
  std::string& reason_;
  Deadline deadline_;
};

}  // namespace

bool GsettingsDesktop::GetWallpaper(std::string& style, std::string& path, std::string& reason) {
  Gsettings tool(schema_, reason);
  std::string uri, option;
  if (!tool.Get("picture-uri", uri) || !tool.Get("picture-options", option)) return false;
  path = PathOfUri(uri);
  // Any other option leaves style as the caller passed it, though the path is still filled in.
  if (option == "stretched") style = "0";
  if (option == "centered") style = "1";
  if (option == "wallpaper") style = "2";
  return true;
}

bool GsettingsDesktop::SetWallpaper(const std::string& style, const std::string& path, std::string& reason) {
  Gsettings tool(schema_, reason);
  const std::string uri = FileUri(path);
  std::string before;
  bool dark = false;
  // Both queries come before the first write, so a failure here leaves the settings untouched.
  if (!tool.Get("picture-uri", before) || !tool.HasKey("picture-uri-dark", dark)) return false;
  const std::string option = OptionOf(style);
  if (!option.empty() && !tool.Set("picture-options", option)) return false;
  // If the key already holds this URI, the reset puts the schema's default back first, so that the
  // Set below is a change of value unless the default is the same URI.
  if (before == uri && !tool.Reset("picture-uri")) return false;
  if (!tool.Set("picture-uri", uri)) return false;
  // A schema without the dark key is finished here; reading that key would fail.
  if (!dark) return true;
  std::string beforeDark;
  if (!tool.Get("picture-uri-dark", beforeDark)) return false;
  if (beforeDark == uri && !tool.Reset("picture-uri-dark")) return false;
  return tool.Set("picture-uri-dark", uri);
}

void GsettingsDesktop::ShowDesktop() {
  ShowDesktopOnX11();
}

}  // namespace platform::desktop
