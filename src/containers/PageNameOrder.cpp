/*
 * Decides whether a list is in name order by putting each page's file name into a sorted list box
 * and comparing the two sequences place by place. Both overloads share one template, and each call
 * clears and refills the same list box of frmResources, so its earlier contents are lost. An empty
 * list counts as sorted.
 */
#include "containers/PageNameOrder.h"

#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/ListItems.h"
#include "ui/frmResources.h"

namespace containers {
namespace {

template <class PageList>
bool NamesInSortedOrder(const PageList& list) {
  tk::ListBox& sorted = tk::FormOf<frmResources>().ListAuxOrdenada;
  sorted.Clear();
  // Inside an archive "\" separates folders too; a file name on disk may hold one.
  const char* separators = modMainStart::OpenMode == modMainStart::OpenModes::Archive ? "/\\" : "/";
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.ListCount(); ++i) {
    const std::string page = list.List(i);
    const size_t cut = page.find_last_of(separators);
    names.push_back(cut == std::string::npos ? page : page.substr(cut + 1));
    sorted.AddItem(names.back(), tk::SortedInsertPosition(sorted.Items(), names.back()));
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string item = sorted.List(static_cast<int>(i));
    // Folders are already cut off: "a/1.jpg" and "b/1.jpg" both become "1.jpg", so they give false
    // although their order matches.
    if (i > 0 && sorted.List(static_cast<int>(i) - 1) == item) return false;
    if (names[i] != item) return false;
  }
  return true;
}

}  // namespace

bool IsFilesInListSorted(const modMainStart::IFileList& list) {
  return NamesInSortedOrder(list);
}

bool IsFilesInListSorted(const tk::ListBox& list) {
  return NamesInSortedOrder(list);
}

}  // namespace containers
