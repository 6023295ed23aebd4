/*
 * Routes two page-engine calls through a replaceable set of functions, and adds a page lookup and
 * a message box. A scoped object swaps the whole set in and puts the former one back when it ends.
 */
#include "mainwindow/commands/PageCommandCalls.h"

#include <limits>
#include <utility>

#include "core/modMainStart.h"
#include "language/CLanguage.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Dialogs.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewMode.h"

namespace mainwindow {
namespace {

// Built on first use with both calls empty, so the real functions run until a scope replaces them.
PageCommandCalls& Replaced() {
  static PageCommandCalls calls;
  return calls;
}

}  // namespace

// Swaps the whole set: a call left empty here means the real function, even inside a scope that
// had replaced it.
ScopedPageCommandCalls::ScopedPageCommandCalls(PageCommandCalls calls)
    : previous_(std::exchange(Replaced(), std::move(calls))) {}

ScopedPageCommandCalls::~ScopedPageCommandCalls() {
  Replaced() = std::move(previous_);
}

int16_t GetSavedPage(const std::string& path) {
  const int32_t page = modSearchCache::GetSavedPage(path);
  // 32767 is kept, while 32768 would not fit and gives page 1.
  return page <= std::numeric_limits<int16_t>::max() ? static_cast<int16_t>(page) : int16_t{1};
}

void LearnSinglePageRatio(bool force, int32_t budgetMs, int16_t startPage) {
  const PageCommandCalls& calls = Replaced();
  if (calls.learnSinglePageRatio)
    calls.learnSinglePageRatio(force, budgetMs, startPage);
  else
    viewer::LearnSinglePageRatio(force, budgetMs, startPage);
}

void RecomposeVisibleImage() {
  const PageCommandCalls& calls = Replaced();
  if (calls.recomposeVisibleImage)
    calls.recomposeVisibleImage();
  else
    viewer::RecomposeVisibleImage();
}

void ShowPageNotValid() {
  modMainStart::SetFormsTopmost(true);
  tk::MsgBox(AppLanguage.GetString("FRMMSGBOX_PAGENOTVALID"), tk::vbExclamation, AppLanguage.GetString("ERROR"));
  modMainStart::SetFormsTopmost(false);
}

}  // namespace mainwindow
