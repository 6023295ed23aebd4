/*
 * Reads and sets the wallpaper through xfconf-query on the xfce4-desktop channel. Both operations
 * first list the channel, parse the backdrop properties into a map and pick out those that name an
 * image. Reading reports the first of these, while writing goes through each of them and sets its
 * style, then its image. One Xfconf object serves a whole operation, so its runs share a Deadline
 * and a reason text.
 */
#include <map>
#include <string_view>

#include "platform/desktop/DesktopBackends.h"

namespace platform::desktop {
namespace {

constexpr const char* kXfconfProgram = "xfconf-query";
constexpr const char* kXfconfPackage = "xfconf";
constexpr std::string_view kBackdrops = "/backdrop/";
constexpr std::string_view kImage = "/last-image";

// Maps the caller's style to xfdesktop's image-style number; GetWallpaper holds the reverse
// mapping, and the two must be changed together.
std::string StyleNumberOf(const std::string& style) {
  if (style == "0") return "3";
  if (style == "1") return "1";
  if (style == "2") return "2";
  return "";
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "-l -v" prints each property, blanks, and its value; the backdrops' properties by name.
std::map<std::string, std::string> Backdrops(const std::string& listing) {
  std::map<std::string, std::string> properties;
  size_t from = 0;
  while (from < listing.size()) {
    size_t end = listing.find('\n', from);
    if (end == std::string::npos) end = listing.size();
    const std::string_view line = std::string_view(listing).substr(from, end - from);
    // Moved on before the filter below, so that a skipped line cannot be read again forever.
    from = end + 1;
    if (line.substr(0, kBackdrops.size()) != kBackdrops) continue;
    const size_t blank = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, blank);
    // Only the blanks before the value are dropped, so a path with spaces inside stays whole. A
    // line with no blank is a name with an empty value.
    std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    properties[std::string(name)] = std::string(value);
  }
  return properties;
}

class Xfconf {
 public:
  explicit Xfconf(std::string& reason) : reason_(reason) {}

  bool Run(std::vector<std::string> arguments, std::string* output = nullptr) {
    arguments.insert(arguments.begin(), {"-c", "xfce4-desktop"});
    std::string captured;
    const bool ran = RunTool(kXfconfProgram, arguments, kXfconfPackage, deadline_, captured, reason_);
    if (output != nullptr) *output = captured;
    return ran;
  }
  // The backdrops' images by property, and every backdrop property's value.
  bool Images(std::map<std::string, std::string>& all, std::vector<std::string>& images) {
    std::string listing;
    if (!Run({"-l", "-v"}, &listing)) return false;
    all = Backdrops(listing);
    // The map is sorted, so the images come out in name order.
    for (const auto& [name, value] : all)
      if (EndsWith(name, kImage)) images.push_back(name);
    // The run itself succeeded here, so the reason has to be set by hand.
    if (images.empty()) reason_ = "xfdesktop shows no backdrop";
    return !images.empty();
  }

 private:
  std::string& reason_;
  Deadline deadline_;
};

// Expects a name that ends in kImage, as those from Images do: /backdrop/a/last-image gives
// /backdrop/a/image-style.
std::string StylePropertyOf(const std::string& image) {
  return image.substr(0, image.size() - kImage.size()) + "/image-style";
}

}  // namespace

bool XfceDesktop::GetWallpaper(std::string& style, std::string& path, std::string& reason) {
  Xfconf tool(reason);
  std::map<std::string, std::string> all;
  std::vector<std::string> images;
  if (!tool.Images(all, images)) return false;
  path = all[images.front()];
  // A backdrop without a style property gives an empty text here, which matches no number and
  // leaves style unchanged.
  const std::string number = all[StylePropertyOf(images.front())];
  if (number == "3") style = "0";
  if (number == "1") style = "1";
  if (number == "2") style = "2";
  return true;
}

bool XfceDesktop::SetWallpaper(const std::string& style, const std::string& path, std::string& reason) {
  Xfconf tool(reason);
  std::map<std::string, std::string> all;
  std::vector<std::string> images;
  if (!tool.Images(all, images)) return false;
  const std::string number = StyleNumberOf(style);
  // Backdrops are changed one after another; a failed run stops the loop, and those already done
  // keep their new settings.
  for (const std::string& image : images) {
    // The style property may not exist yet, so -n creates it and -t gives its type. The image
    // property came from the listing and needs neither.
    if (!number.empty() && !tool.Run({"-p", StylePropertyOf(image), "-n", "-t", "int", "-s", number})) return false;
    if (all[image] == path && !tool.Run({"-p", image, "-s", ""})) return false;
    if (!tool.Run({"-p", image, "-s", path})) return false;
  }
  return true;
}

void XfceDesktop::ShowDesktop() {
  ShowDesktopOnX11();
}

}  // namespace platform::desktop
