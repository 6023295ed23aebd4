/*
 * Parses and composes the text of mimeapps.list and desktop entries, without touching the disk.
 * The text is cut into lines; ForEachKeyIn follows the group headers and hands the key lines of
 * one group to a visitor, which is how DefaultsIn, NamedAsDefault and DesktopEntryValue read.
 * WithDefault walks the lines itself, because it also needs the place where a new line belongs.
 * DesktopEntryText escapes the name, icon and types, but expects the Exec value already escaped by
 * ExecOpeningFile.
 */
#include "platform/shell/DesktopFiles.h"

#include <algorithm>
#include <string_view>

#include "platform/TextEncoding.h"

namespace platform {
namespace {

constexpr std::string_view kDefaultsGroup = "[Default Applications]";
constexpr std::string_view kEntryGroup = "[Desktop Entry]";

// The lines of a text, each with its own line end, so that a text put together again is the same.
std::vector<std::string> LinesWithEnds(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The end counts the "\n" in: "a\nb" gives "a\n" and "b", and empty text gives no lines.
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  // Taking off "\r" as well lets headers and keys of files with "\r\n" ends compare equal.
  return platform::Trimmed(text, " \t\r\n");
}

bool IsGroupHeader(std::string_view line) {
  return !Trimmed(line).empty() && Trimmed(line).front() == '[';
}

// The key and the value of a "key=value" line; false for other lines (comments, blanks, groups).
bool SplitKeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  line = Trimmed(line);
  // The first "=" divides, so a value may hold more of them: "a=b=c" is key "a" with value "b=c".
  const size_t equals = line.find('=');
  if (line.empty() || line.front() == '#' || equals == std::string_view::npos) return false;
  key = Trimmed(line.substr(0, equals));
  value = Trimmed(line.substr(equals + 1));
  return true;
}

// Calls `line(index, key, value)` for each key line of every group named `group`; stops when it
// returns true.
template <class Visit>
void ForEachKeyIn(const std::vector<std::string>& lines, std::string_view group, Visit visit) {
  // Key lines before the first header belong to no group and are skipped.
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsGroupHeader(lines[i])) {
      inside = Trimmed(lines[i]) == group;
      continue;
    }
    std::string_view key, value;
    // The key and value are views into `lines`, so a visitor copies what it keeps beyond the walk.
    if (inside && SplitKeyValue(lines[i], key, value) && visit(i, key, value)) return;
  }
}

std::string Unescaped(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      // A doubled backslash comes out here as one; before any other character the backslash is
      // dropped, so "\;" gives ";".
      default:
        out += value[i];
    }
  }
  return out;
}

// A string value as a desktop file holds it: backslashes and control characters escaped, and a
// leading blank kept.
std::string Escaped(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    switch (value[i]) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // SplitKeyValue trims blanks after the "=", so a plain leading one would be lost on
        // reading.
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += value[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    // Blanks around a part go too: "a ; b;" gives "a" and "b".
    const std::string_view part = Trimmed(std::string_view(value).substr(start, end - start));
    if (!part.empty()) parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

std::vector<std::string> DefaultsIn(const std::string& mimeapps, const std::string& mimeType) {
  std::vector<std::string> ids;
  ForEachKeyIn(LinesWithEnds(mimeapps), kDefaultsGroup, [&](size_t, std::string_view key, std::string_view value) {
    if (key != mimeType) return false;
    ids = SplitList(std::string(value));
    // Stops even when the value is empty, so a second line for the same type is not consulted.
    return true;
  });
  return ids;
}

bool NamedAsDefault(const std::string& mimeapps, const std::string& desktopId) {
  bool named = false;
  ForEachKeyIn(LinesWithEnds(mimeapps), kDefaultsGroup, [&](size_t, std::string_view, std::string_view value) {
    const std::vector<std::string> ids = SplitList(std::string(value));
    // Whole ids are compared, so "x.desktop" is not found in "max.desktop".
    named = std::find(ids.begin(), ids.end(), desktopId) != ids.end();
    return named;
  });
  return named;
}

std::string WithDefault(const std::string& mimeapps, const std::string& mimeType, const std::string& desktopId) {
  std::vector<std::string> lines = LinesWithEnds(mimeapps);
  const std::string line = mimeType + "=" + desktopId;
  // A line's own end: "\r\n", "\n", or none for the last line of a file that does not end it.
  const auto ending = [](const std::string& text) {
    if (text.ends_with("\r\n")) return std::string("\r\n");
    return text.ends_with('\n') ? std::string("\n") : std::string();
  };
  // The first group: its header, and its last line that is not blank.
  size_t header = lines.size(), last = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (IsGroupHeader(lines[i])) {
      // The next header ends the group; a later group of the same name is left as it is.
      if (header != lines.size()) break;
      if (Trimmed(lines[i]) == kDefaultsGroup) header = last = i;
      continue;
    }
    if (header == lines.size()) continue;
    std::string_view key, value;
    if (SplitKeyValue(lines[i], key, value) && key == mimeType) {
      // The whole value is replaced: "image/png=a.desktop;b.desktop" keeps neither of its old ids
      // unless one is the new id.
      lines[i] = line + ending(lines[i]);
      std::string out;
      for (const std::string& each : lines) out += each;
      return out;
    }
    // Blank lines do not move `last`, so a new line goes before the blanks that separate this
    // group from the next.
    if (!Trimmed(lines[i]).empty()) last = i;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i == last) {
      // The last line of the file may lack its end; without this the new line would be joined to
      // it.
      if (out.back() != '\n') out += '\n';
      out += line + (ending(lines[i]) == "\r\n" ? "\r\n" : "\n");
    }
  }
  // No such group, so the loop above only copied the text. Empty text becomes just the header and
  // the new line.
  if (header == lines.size()) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += std::string(kDefaultsGroup) + "\n" + line + "\n";
  }
  return out;
}

std::string ExecOpeningFile(const std::string& programPath) {
  std::string quoted = "\"";
  for (char c : programPath) {
    // "/a$b" becomes "/a\$b" within the quotes, and Escaped below then doubles the backslash:
    // "/a\\$b". A backslash in the path itself ends up as four.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  // The %f stays outside the quotes, as a field code the desktop replaces with the file; a "%" of
  // the path was doubled to be taken literally.
  return Escaped(quoted) + " %f";
}

std::string DesktopEntryValue(const std::string& entry, const std::string& key) {
  std::string found;
  ForEachKeyIn(LinesWithEnds(entry), kEntryGroup, [&](size_t, std::string_view k, std::string_view value) {
    if (k != key) return false;
    found = Unescaped(value);
    return true;
  });
  return found;
}

std::string DesktopEntryText(const DesktopEntryFields& fields) {
  std::string text = std::string(kEntryGroup) + "\n";
  text += "Type=Application\n";
  text += "Name=" + Escaped(fields.name) + "\n";
  // Written as given: escaping it again would double the backslashes ExecOpeningFile put in.
  text += "Exec=" + fields.exec + "\n";
  if (!fields.icon.empty()) text += "Icon=" + Escaped(fields.icon) + "\n";
  text += "Terminal=false\n";
  text += "NoDisplay=true\n";
  text += "Categories=Graphics;Viewer;\n";
  text += "MimeType=";
  // Each type gets its own ";", the last one too, which SplitList ignores when the entry is read
  // back.
  for (const std::string& type : fields.mimeTypes) text += Escaped(type) + ";";
  text += "\n";
  return text;
}

}  // namespace platform
