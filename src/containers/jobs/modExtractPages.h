#pragma once

#include <cstdint>

namespace tk {
class ListBox;
}

// Extracting pages to a folder: the body of every extraction job.
namespace modExtractPages {

// Writes positions first to last (from 1) of `list` into ExtractDestFolder, one file per page,
// named by ExtractTargetName. A page is decoded and written again only when an improvement is
// active or a format was chosen (into the run's work folder first); otherwise its file is copied as
// it is: the worker's copy when there is one (not for 7z and tar), else the archive's entry
// extracted into the work folder, or the page's own file. Every page file appears under its name
// only whole, by a rename that replaces what is there: existing files are replaced without a
// question only with ExtractOverwrite, and a folder under a page's name (or a link to one) fails
// the page. A page that replaces a file is on the disk before its rename; the destination folder is
// put on the disk once, after the last page (a new page is left to the system). Drives the loaded
// frmProgressExtract: one start, one step per further page, the end with the error flag (a page
// missing in the destination afterwards, or Stop); then the destination goes first in the recent
// files. An unexpected failure ends the run with the error shown and no recent entry. The work
// folder keeps none of the run's files.
void SaveCurrentPageToFolder(tk::ListBox& list, int16_t first, int16_t last);

}  // namespace modExtractPages
