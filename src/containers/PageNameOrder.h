#pragma once

namespace modMainStart {
class IFileList;
}
namespace tk {
class ListBox;
}

// Whether the pages of a list stand in name order: each page's file name where the resource
// window's sorted list puts it, exactly, letter case included, and no two names the same. The
// open commands ask it of the page list, the creation of an archive to decide on numbering.
namespace containers {

bool IsFilesInListSorted(const modMainStart::IFileList& list);
bool IsFilesInListSorted(const tk::ListBox& list);

}  // namespace containers
