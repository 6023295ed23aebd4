#include "mainwindow/NavigationFixture.h"

#include <stdexcept>

#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"

void RecordingStores::CheckAskRating() {
  log->push_back("CheckAskRating");
  if (duringRating) duringRating();
  if (ratingFails) throw std::runtime_error("the ratings file cannot be read");
}

std::string DescribeShowPage(int16_t page, const viewer::ShowPageOptions& options) {
  std::string text = "ShowPage " + std::to_string(page);
  if (options.a_bSetFocus) text += " focus";
  if (options.a_bRestoreScroll) text += " back";
  if (options.a_bTransition) text += " transition";
  if (options.a_bReload || options.a_bKeepScroll || options.a_bNoLookBehind || options.a_bNoReadAhead ||
      options.a_bKeepZoom)
    text += " (other switches)";
  return text;
}

NavigationTest::NavigationTest()
    : showsInstalled([this](int16_t page, const viewer::ShowPageOptions& options) {
        log.push_back(DescribeShowPage(page, options));
        modMainStart::CurrentPage = {page, -1};
        return true;
      }),
      callsInstalled([this](const std::string& path, bool recursive, bool fromOutside, int32_t source,
                            int16_t startPage, bool append) {
        log.push_back("OpenPath " + path + " " + (recursive ? "T " : "F ") + (fromOutside ? "T " : "F ") +
                      std::to_string(source) + " " + std::to_string(startPage) + (append ? " T" : " F"));
      }) {
  stores.log = &log;
}

void NavigationTest::OpenDocumentInto(NavigationMain& form, modMainStart::OpenModes openMode, int pages) {
  tk::Load(form);
  form.Show();
  form.cmdHaveFocus.GotFocus = [this] { log.push_back("focus"); };
  for (int page = 1; page <= pages; ++page)
    modMainStart::FileList().AddItem("/doc/" + std::to_string(page) + ".jpg", -1);
  modMainStart::OpenMode = openMode;
  modMainStart::CurrentPage = {1, -1};
  window = &form;
  FocusElsewhere();
  log.clear();
}

std::string NavigationTest::TakeLog() {
  std::string joined;
  for (const std::string& entry : log) joined += (joined.empty() ? "" : ", ") + entry;
  log.clear();
  return joined;
}

void NavigationTest::FocusElsewhere() {
  if (window != nullptr) window->pctImageVisible.SetFocus();
}

void NavigationTest::Type(tk::TextBox& box, const std::string& keys) {
  for (char key : keys) {
    const int kept = tk::input::KeyPress(box, static_cast<unsigned char>(key));
    if (kept == 0) continue;
    const std::string text = box.Text();
    const size_t start = static_cast<size_t>(box.SelStart());
    const std::string next =
        text.substr(0, start) + static_cast<char>(kept) + text.substr(start + static_cast<size_t>(box.SelLength()));
    if (box.MaxLength() > 0 && static_cast<int>(next.size()) > box.MaxLength()) continue;
    box.UserEdited(next, static_cast<int>(start) + 1);
  }
}

void NavigationTest::Click(tk::CommandButton& button) {
  button.SetFocus();
  button.SetValue(true);
}
