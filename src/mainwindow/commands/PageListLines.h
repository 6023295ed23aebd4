#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The lines of the page-list panel as plain text: line i names page i + 1 with its zero-padded
// number, the folder it lies in when the pages lie in different folders, and its file name
// without the extension.
namespace mainwindow {

// How the lines of one list are written.
struct PageLineStyle {
  int digits = 1;             // the page number's least width
  bool archiveNames = false;  // entry names of an archive: "\" separates folders too
  int16_t commonPrefix = 0;   // bytes of folder that every page shares
  bool showFolder = false;    // b_show_last_folder: every line names its page's folder
};

// Digits of a list of `count` pages: 1 up to 9 pages, 2 up to 99, 3 up to 999, else 4.
int PageNumberDigits(int count);

// The style of a list of page names: its digits, the folder the pages share, and showFolder when
// a page's folder (below the shared one) differs from the first page's.
PageLineStyle PageLineStyleOf(const std::vector<std::string>& names, bool archiveNames);

// The line of page `page` (from 1): "07: chapter2/page07". With `dropNumberPrefix` a name that
// begins with the line's own number and "_" (as numbered copies of a list are named) loses that
// prefix when something is left of it. Control characters and marks that reorder text are left
// out of what is shown.
std::string PageLine(int page, const std::string& name, const PageLineStyle& style, bool dropNumberPrefix);

}  // namespace mainwindow
