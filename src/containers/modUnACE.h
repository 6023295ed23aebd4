#pragma once

#include <string>

namespace tk {
class ListBox;
}

// The ACE back end of the viewer, over lsar and unar: lists the pages of an archive, extracts one
// entry flat into a folder under the asked name, and turns error codes into messages.
namespace modUnACE {

// Fills `pageList` with the page entries in listing order (True), leaving it as it was on False.
// Nothing could use a password here, so none is asked. With `showErrors` failures and an archive
// without pages are told (False); without it such an archive gives True and an empty list.
bool ListAceImages(const std::string& archivePath, tk::ListBox& pageList, bool askPassword, bool showErrors,
                   bool wantInfo, std::string& infoEntry, std::string& presentationEntry);

// Writes the entry named exactly `entry` as destFolder + destFileName, without its folder part.
bool ExtractAceFile(const std::string& archivePath, const std::string& entry, const std::string& destFolder,
                    const std::string& destFileName, bool showErrors);

// The error box: the name, then the code's text.
void ShowACEError(const std::string& name, int code);
// The text ShowACEError puts after the name.
std::string AceErrorText(int code);

}  // namespace modUnACE
