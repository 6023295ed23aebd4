#pragma once

#include <string>

namespace tk {
class Form;
}

// The folder picker over the toolkit's folder dialog. For opening a folder of images it carries
// the check box "Open folder and subfolders", which edits the sub-folder setting (cfg::kSubfoldersSlot) also
// when the picker is cancelled, and a path box into which the user may type a folder, existing or
// not. The dialog lists file-system folders only, so every choice has a path.
namespace modBrowseFolder {

// The state of the one picker that can be open. BrowseFolderResult (modMainStartState.h) is kept
// between pickers: the path box's text, or the selected folder of a picker without one.
extern bool BrowseWithCheckBox;
extern std::string BrowseStartFolder;

// The chosen folder over `owner`, starting at `startFolder` when it exists, else at the current
// folder; "" when cancelled. With the check box a path box that is not empty is the answer, even a
// path that does not exist; otherwise the folder selected in the tree.
std::string BrowseForFolder(bool withCheckBox, tk::Form& owner, const std::string& title,
                            const std::string& startFolder);

}  // namespace modBrowseFolder
