#pragma once

#include <string>

namespace tk {
class ListBox;
}

// The 7z and tar back end of the viewer. A listing unpacks what the archive's budget holds into the
// run's one work folder (emptied at every listing), the files landing while the reader reads; its
// pages are the files' paths in the archive after the work folder's, where the files lie but for a
// file named like a folder of the archive, which lies beside it (PlacesInFolder); a page is served
// by a second name of its file once it is there.
// The work folder is the run's "PMTEMP7Z…". Where the library meets encryption or a method it lacks,
// the password is asked once and the 7zz of cfg::kSevenZipSlot (asked for when missing) unpacks instead;
// where it gave two files one name beyond ASCII (NamesMayHaveBeenMadeAlike), the 7zz of the settings,
// when there, reads the archive.
namespace modUn7Zip {

// The work folder of the last listing, with its "/"; "" before the first.
extern std::string Temp7ZipFolder;

// Unpacks and fills `pageList` with the pages' full paths (True), leaving it as it was on False.
// The info and presentation entries come back as full paths too. With `askPassword` an encrypted
// archive asks for the password once (giving up: False); without it such an archive has no
// pages. With `showErrors` failures and an archive without pages are told (False); without it
// such an archive gives True and an empty list.
bool List7ZipImages(const std::string& archivePath, tk::ListBox& pageList, bool askPassword, bool showErrors,
                    bool wantInfo, std::string& infoEntry, std::string& presentationEntry);

// Looks at the run that goes on unpacking the archive listed last while it is read (the resource
// window's timer, a few times a second): the files it wrote whole go into the work folder, and it is
// stopped once another document is open or the program's end is asked for. Whether it still runs.
bool PollRun();
// Stops that run; what it unpacked stays.
void EndRun();

// Copies the unpacked file of page `entry` (a page name, inside Temp7ZipFolder) to destFolder +
// destFileName, replacing what is there, once it is unpacked (the run that writes it waited for,
// events running); False (told with `showErrors`: which limit stopped the reader, when one did) when
// it is missing.
bool Extract7ZipFile(const std::string& archivePath, const std::string& entry, const std::string& destFolder,
                     const std::string& destFileName, bool showErrors);

}  // namespace modUn7Zip
