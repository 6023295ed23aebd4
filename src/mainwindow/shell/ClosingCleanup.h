#pragma once

#include <string>

// What the main window's unload deletes of the run's temporary files and folders. Only what this
// run owns is touched: folders directly in the system temporary folder `systemTemp` (with its
// "/") under the program's own names, never through a link.
namespace mainwindow {

// The run's work folder (TempFolder), only when it is the real folder "PMTEMP<processId>" in
// `systemTemp`: the page files being extracted ("*.pmtmp.*"), "ConfigPresentation.txt",
// "FileInfo.txt" and "ImprovedByPelmorad" are deleted, then the folder when nothing is left in it.
void CleanRunFolder(const std::string& folder, const std::string& systemTemp, int processId);

// The work folders of the PDF pages, the video frames and the unpacked 7z or tar archive, as the
// globals name them ("" for none).
struct WorkFolders {
  std::string pdf, videoFrames, sevenZip;
};

// The PDF and video-frame folders lose their files and go when no folder is left in them; so do
// both names each alternates between in this run ("PMTEMPPDF", "PMTEMPPDFb", "PMTEMPVIDEOINPUT",
// "PMTEMPVIDEOINPUTb" and the process id), so neither outlives it. The 7z folder goes whole. A
// folder named by a global is deleted only when it lies directly in `systemTemp` under a "PMTEMP"
// name and is not the run's own `runFolder`.
void DeleteWorkFolders(const WorkFolders& folders, const std::string& systemTemp, const std::string& runFolder,
                       int processId);

}  // namespace mainwindow
