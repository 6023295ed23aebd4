/*
 * Gives the print tests a stage where each page is a solid colour, so a painted sheet can be
 * traced back to its pages. Listing pages fills both the list box and the fake page store; the
 * loader fills pictures from that store, and the painted pictures are read back into colour names.
 * Core state is reset before and after each test.
 */
#include "PrintFixture.h"

#include <algorithm>

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/ComposeTesting.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace printtest {

uint32_t PageColour(int page) {
  constexpr uint32_t kColours[] = {0xC00000, 0x00A000, 0x0000C0, 0xC0C000, 0x00C0C0, 0xC000C0, 0x804000, 0x408000};
  // Colours repeat after eight pages: page 9 gives index 0, the colour of page 1.
  return kColours[(page - 1) % 8];
}

std::string PageName(int page) {
  return "p" + std::to_string(page) + ".jpg";
}

modVisualFunctions::PageLoadResult FakePages::LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                            const std::string& /*container*/,
                                                            const modVisualFunctions::PageLoadOptions& options) {
  // Runs before the log entry, so a hook that throws leaves no record of that load.
  if (onLoad) onLoad(pageName);
  loads.push_back(pageName + (options.applyFilters ? " filters" : "") +
                  ((options.turnAll != PageRotation::None) ? " turn-all" : "") + (options.showErrors ? " errors" : ""));
  const auto found = pages.find(pageName);
  if (found == pages.end()) return {};
  composetest::GiveSolid(target, found->second.width, found->second.height, found->second.colour);
  return {.found = true};
}

PrintTest::PrintTest() {
  modMainStart::ResetCoreState();
  tk::SetScreenService(&screen);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  tk::Load(tk::FormOf<frmResources>());
  modPrint::ClearPrintSettings();
  modPrint::PrintPairingMode = "0";
}

PrintTest::~PrintTest() {
  tk::DestroyAllForms();
  host.ExpectAllUsed();
  modPrint::ClearPrintSettings();
  // The screen is a member and outlives this body, so the pointer is dropped while it is still
  // valid.
  tk::SetScreenService(nullptr);
  modMainStart::ResetCoreState();
}

tk::ListBox& PrintTest::List() {
  return tk::FormOf<frmResources>().ListFilesToLoad;
}

void PrintTest::ListPages(const std::vector<int>& numbers, int width, int height, const std::vector<int>& missing) {
  tk::ListBox& list = List();
  list.Clear();
  list.SetTag("/comics/book.cbz");
  for (int page : numbers) {
    list.AddItem("Scans/" + PageName(page));
    // Pages from earlier calls stay in the store, so one now listed as missing is still found
    // unless the caller clears the store first.
    if (std::find(missing.begin(), missing.end(), page) == missing.end())
      pages.pages["Scans/" + PageName(page)] = {width, height, PageColour(page)};
  }
}

std::string PrintTest::Describe(const platform::printing::RecordingPrinter::Paint& paint) {
  const auto name = [](uint32_t colour) {
    for (int page = 1; page <= 8; ++page) {
      if (PageColour(page) == colour) return "c" + std::to_string(page);
    }
    return std::string("?");
  };
  const tk::Bitmap32& picture = paint.picture;
  // Samples the two edge pixels at mid-height: x = 0 and 199 for a pair 200 pixels wide.
  const int middle = picture.Height() / 2;
  const std::string left = name(picture.At(0, middle)), right = name(picture.At(picture.Width() - 1, middle));
  return left == right ? left : left + "|" + right;
}

std::vector<std::string> PrintTest::PaintedSheets() const {
  std::vector<std::string> sheets;
  for (const auto& paint : printer.paints) sheets.push_back(Describe(paint));
  return sheets;
}

}  // namespace printtest
