#include "mainwindow/commands/PageCommandCalls.h"

#include <limits>
#include <utility>

#include "app/modMainStartOpen.h"
#include "core/modMainStart.h"
#include "language/CLanguage.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Dialogs.h"
#include "ui/modMainStartFolders.h"
#include "viewer/modDoublePages.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewMode.h"

namespace mainwindow {
namespace {

PageCommandCalls& Replaced() {
  static PageCommandCalls calls;
  return calls;
}

}  // namespace

ScopedPageCommandCalls::ScopedPageCommandCalls(PageCommandCalls calls)
    : previous_(std::exchange(Replaced(), std::move(calls))) {}

ScopedPageCommandCalls::~ScopedPageCommandCalls() {
  Replaced() = std::move(previous_);
}

void OpenPath(const std::string& path, bool recursive, bool fromOutside, int32_t source, int16_t startPage,
              bool append) {
  const PageCommandCalls& calls = Replaced();
  if (calls.openPath)
    calls.openPath(path, recursive, fromOutside, source, startPage, append);
  else
    modMainStart::OpenPath(path, recursive, fromOutside, source, startPage, append);
}

bool OpenFolder(const std::string& folder, const std::string& selectName, bool recursive, bool append,
                int32_t source) {
  const PageCommandCalls& calls = Replaced();
  return calls.openFolder ? calls.openFolder(folder, selectName, recursive, append, source)
                          : modMainStart::OpenFolder(folder, selectName, recursive, append, source);
}

int16_t GetSavedPage(const std::string& path) {
  const int32_t page = modSearchCache::GetSavedPage(path);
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
