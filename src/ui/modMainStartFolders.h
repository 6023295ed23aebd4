#pragma once

#include <cstdint>
#include <string>

// Opening the images of a folder, with or without its subfolders, as the page list.
namespace ui {

// The most pages a list holds; a listing stops there without a message.
inline constexpr int32_t kMaxListedPages = 9999;

// Lists the folder's images (all of its subfolders' too when recursive; added to the open image
// list when append) and, when that found new ones, makes them the naturally sorted page list
// starting at selectName (a full path, compared exactly; "" or no match: page 1), shown now
// when source is 2 and left to the image queue otherwise. A folder without images shows the
// "no pages" message, unless something was there to append to. True when the list was replaced.
bool OpenFolder(const std::string& folder, const std::string& selectName, bool recursive, bool append, int32_t source);

// Appends the folder's image files, dot-files included, as full paths to the resource window's
// ListInputAux (subfolders' too, depth first, when recursive, except those whose name begins
// with "."), up to kMaxListedPages entries.
// Dispatches window events at every folder and stops when FolderLoadCancelled is set. A folder
// that cannot be read is passed over, and no folder is entered twice, whatever links lead to it.
void LoadFolderFiles(const std::string& folder, bool recursive);

}  // namespace ui
