#pragma once

#include <string>
#include <string_view>

// The plain texts of the main window's caption and page overlays.
namespace mainwindow {

// A name as a caption may show it: control characters and the invisible marks that reorder
// text (bidirectional embeddings, overrides, isolates and marks) removed.
std::string CaptionSafe(std::string_view name);
// The same, appended to `out`.
void AppendCaptionSafe(std::string& out, std::string_view name);
// A file's name as a menu item shows it (recent files, bookmarks): CaptionSafe, cut to 70
// characters (its first 68 and "..").
std::string MenuFileName(std::string_view name);

// A number with zeros in front up to `digits` digits; a longer number keeps all of its own.
std::string PaddedNumber(int number, int digits);

// Whether two pages are captioned as a pair: double page is on, the second page exists in the
// list, and page 1 is not one that stands alone (cfg::kPairingSlot not "0").
bool IsCaptionPair(bool doublePage, int first, int second, int count, const std::string& slot81);

// " (100%)", or " (h% v%)" for a stretched page, or " (a% b%)" for a pair whose pages have
// different scales; percentages rounded half to even, without an upper limit.
std::string ZoomText(double zoomX, double zoomY, double firstScale, double secondScale);

// Two blanks and "7/120", "6-7/120", or right to left "7-6/120".
std::string PageText(int first, int second, int count, bool pair, bool rightToLeft);

// The suffix shown after the page text, and the one only measured so that the name is cut the
// same while pages load: the loading text, and the zoom with the date.
struct CaptionSuffixes {
  std::string shown;
  std::string reserved;
};
CaptionSuffixes ChooseSuffixes(bool loading, const std::string& loadingText, const std::string& zoomAndDate);

// The loading text as the overlays show it: " (LOADING)" becomes " LOADING ".
std::string OverlayLoadingText(const std::string& loadingText);

// The page-number overlay: " 007/120 ", the page numbers padded to the count's digits; a pair
// " 006-007/120 " (right to left " 007-006/120 "). A first page at or past the count shows alone.
std::string OverlayPageText(int first, int second, int count, bool doublePage, bool rightToLeft);

// An image date ("2021:05:01 18:42:07", or a file date "2021-05-01 18:42:07") in the user's
// short-date form and " HH:mm". A text that is no date comes back as the first two words.
std::string FormatCaptionDate(const std::string& text);
std::string FormatCaptionDate(const std::string& text, const std::string& pattern);

}  // namespace mainwindow
