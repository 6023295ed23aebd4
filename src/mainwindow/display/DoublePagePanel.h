#pragma once

#include <functional>

class frmMain;

// The double-page settings panel, shown modally over the main window; its check boxes and its
// change-pairs button call the window's double-page handlers (frmDoublePageConfig). A test may put
// its own panel in place.
namespace mainwindow {

using DoublePagePanel = std::function<void(frmMain& owner)>;

void ShowDoublePagePanel(frmMain& owner);

// Puts `panel` in place while it lives.
class ScopedDoublePagePanel {
 public:
  explicit ScopedDoublePagePanel(DoublePagePanel panel);
  ~ScopedDoublePagePanel();
  ScopedDoublePagePanel(const ScopedDoublePagePanel&) = delete;
  ScopedDoublePagePanel& operator=(const ScopedDoublePagePanel&) = delete;

 private:
  DoublePagePanel previous_;
};

}  // namespace mainwindow
