#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "viewer/modShowPage.h"

// What the main window's page commands call of the page engine's recomposing and ratio learning.
// A test may put its own calls in place to watch them or make them fail; an empty call is the
// real one.
namespace mainwindow {

struct PageCommandCalls {
  std::function<void(bool force, int32_t budgetMs, int16_t startPage)> learnSinglePageRatio;
  std::function<void()> recomposeVisibleImage;
};

// Puts `calls` in place while it lives.
class ScopedPageCommandCalls {
 public:
  explicit ScopedPageCommandCalls(PageCommandCalls calls);
  ~ScopedPageCommandCalls();
  ScopedPageCommandCalls(const ScopedPageCommandCalls&) = delete;
  ScopedPageCommandCalls& operator=(const ScopedPageCommandCalls&) = delete;

 private:
  PageCommandCalls previous_;
};

// viewer::LearnSinglePageRatio and viewer::RecomposeVisibleImage, or the calls in place of them.
void LearnSinglePageRatio(bool force, int32_t budgetMs, int16_t startPage);
void RecomposeVisibleImage();

// The comic manager's remembered page of a comic file (1 when none); a page beyond the 16-bit
// page numbers is no page of the comic.
int16_t GetSavedPage(const std::string& path);

// The message of a page that cannot be shown ("Input image number is not valid").
void ShowPageNotValid();

}  // namespace mainwindow
