/*
 * Turns desktop names, paths and styles into the texts the desktop services work with, and runs
 * their tools under a time limit. DesktopKindOf picks the backend; FileUri and PathOfUri convert
 * between a path and the address a desktop stores; the two script builders produce the JavaScript
 * for Plasma's shell. RunTool finds a program, gives it what is left of the caller's Deadline and
 * turns a failure into one readable reason, using LastLine to pick out the program's own message.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/Process.h"
#include "platform/desktop/DesktopBackends.h"
#include "platform/programs/Programs.h"

namespace platform::desktop {
namespace {

constexpr std::string_view kFileScheme = "file://";

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 0x7F.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool Unreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// Gives -1 for anything but a hex digit, so callers test the sign before using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The script's text literal: the address holds no quote or backslash, but the style is checked.
std::string PlasmaFillMode(const std::string& style) {
  if (style == "0") return "0";
  if (style == "1") return "6";
  if (style == "2") return "3";
  // Empty means no fill mode to write, and PlasmaSetScript then leaves the one in force.
  return "";
}

}  // namespace

DesktopKind DesktopKindOf(const std::string& currentDesktop) {
  std::string_view rest = currentDesktop;
  while (true) {
    // "ubuntu:GNOME" fails on "ubuntu", drops seven characters and matches "gnome". In the last
    // name colon is npos, so substr takes all that remains; an empty list ends as Unknown after
    // one round.
    const size_t colon = rest.find(':');
    const std::string name = Lower(std::string(rest.substr(0, colon)));
    if (name == "gnome" || name == "budgie") return DesktopKind::Gnome;
    if (name == "x-cinnamon" || name == "cinnamon") return DesktopKind::Cinnamon;
    if (name == "kde") return DesktopKind::Plasma;
    if (name == "xfce") return DesktopKind::Xfce;
    if (colon == std::string_view::npos) return DesktopKind::Unknown;
    rest.remove_prefix(colon + 1);
  }
}

std::string FileUri(const std::string& path) {
  std::string uri(kFileScheme);
  for (const unsigned char c : path) {
    if (Unreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      // Room for "%", two digits and the terminating null. The unsigned loop variable keeps the
      // value within two digits: a blank becomes "%20", byte 0xC3 "%C3".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

std::string PathOfUri(const std::string& uri) {
  if (uri.empty() || uri.front() == '/') return uri;  // desktops that keep a plain path
  if (uri.compare(0, kFileScheme.size(), kFileScheme) != 0) return "";
  std::string_view rest = std::string_view(uri).substr(kFileScheme.size());
  // "file://localhost/..." names this machine too.
  if (!rest.empty() && rest.front() != '/') {
    // Another host's file cannot be opened as a local path, so it gives "". For localhost the name
    // goes and its slash stays as the start of the path.
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || rest.substr(0, slash) != "localhost") return "";
    rest.remove_prefix(slash);
  }
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // "%20" becomes 2 * 16 + 0 = 32, a blank. A "%" without two hex digits after it is kept as it
    // stands, so "50%" survives.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

// The address goes between quotes unescaped, so it must already be encoded as FileUri does it.
std::string PlasmaSetScript(const std::string& style, const std::string& uri) {
  const std::string fill = PlasmaFillMode(style);
  std::string script =
      "var all = desktops();\n"
      "for (var i = 0; i < all.length; i++) {\n"
      "  var d = all[i];\n"
      "  d.wallpaperPlugin = \"org.kde.image\";\n"
      "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n";
  if (!fill.empty()) script += "  d.writeConfig(\"FillMode\", " + fill + ");\n";
  script +=
      "  d.writeConfig(\"Image\", \"\");\n"
      "  d.writeConfig(\"Image\", \"" +
      uri +
      "\");\n"
      "}\n";
  return script;
}

std::string PlasmaGetScript() {
  return "var d = desktops()[0];\n"
         "d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
         "print(d.readConfig(\"FillMode\") + \"\\n\" + d.readConfig(\"Image\"));\n";
}

// The steady clock keeps the limit right when the system time is changed.
Deadline::Deadline(int ms) : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}

int Deadline::LeftMs() const {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(left.count(), 1));
}

bool RunTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& missing,
             const Deadline& deadline, std::string& output, std::string& reason) {
  const std::string found = FindProgramInPath(program);
  if (found.empty()) {
    reason = missing;
    return false;
  }
  ProcessRequest request;
  request.program = found;
  request.arguments = arguments;
  request.output = OutputMode::Capture;
  request.maxCapturedBytes = 1 << 20;
  WaitOptions wait;
  // Taken afresh for each program: if an earlier one used 1200 of 5000 ms, this one gets about
  // 3800.
  wait.timeoutMs = deadline.LeftMs();
  const ProcessResult result = RunProcess(request, wait);
  // Set before the outcome is checked, so a caller can read what a failed program printed; a
  // program that was not found leaves it untouched.
  output = result.output;
  if (result.Succeeded()) return true;
  if (result.status == ProcessStatus::TimedOut) {
    reason = program + " did not answer in time";
  } else {
    const std::string said = LastLine(result.output);
    reason = program + " failed" + (said.empty() ? "" : ": " + said);
  }
  return false;
}

std::string LastLine(const std::string& output) {
  size_t end = output.size();
  while (end > 0) {
    // Searches backwards from before `end`. For "a\nb\n" the first round finds the empty text
    // after the last newline, moves `end` onto that newline, and the second returns "b".
    const size_t start = output.rfind('\n', end - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    std::string line = output.substr(from, end - from);
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
    line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
    if (!line.empty()) return line;
    if (start == std::string::npos) break;
    end = start;
  }
  return "";
}

}  // namespace platform::desktop
