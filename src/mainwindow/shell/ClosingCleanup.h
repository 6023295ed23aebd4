#pragma once

#include <string>
#include <vector>

// What the main window's unload deletes of the run's temporary files and folders. Only what this
// run owns is touched: the folders it made, directly in the system temporary folder `systemTemp`
// (with its "/") under the program's own names, never through a link.
namespace mainwindow {

// The run's work folder (TempFolder), only when it is `runFolder`, the folder this run made for
// it, and a real folder: the page files being extracted ("*.pmtmp.*"), "ConfigPresentation.txt",
// "FileInfo.txt" and "ImprovedByPelmorad" are deleted, then the folder when nothing is left in it.
void CleanRunFolder(const std::string& folder, const std::string& runFolder);

// The work folders of the PDF pages, the video frames and the unpacked 7z or tar archive, as the
// globals name them ("" for none), every folder this run made under both names the PDF pages and
// the video frames alternate between ("PMTEMPPDF", "PMTEMPPDFb", "PMTEMPVIDEOINPUT",
// "PMTEMPVIDEOINPUTb"; see AlternatingFoldersMade), and the comic manager's preview folder.
struct WorkFolders {
  std::string pdf, videoFrames, sevenZip;
  std::vector<std::string> alternates;
  std::string preview;
};
std::vector<std::string> AlternatingFoldersMade();

// The PDF, video-frame and preview folders, and the alternates, lose their files and go when no
// folder is left in them, so none of these names outlives the run. The 7z folder goes whole. A
// folder is deleted only when it lies directly in `systemTemp` under a name this process gives its
// work folders and is not the run's own `runFolder` (viewer::IsDisposableWorkFolder).
void DeleteWorkFolders(const WorkFolders& folders, const std::string& systemTemp, const std::string& runFolder);

}  // namespace mainwindow
