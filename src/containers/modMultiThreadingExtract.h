#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The viewer's side of the background worker (modExtractionWorker): each new page list stops the
// previous worker and, for an archive without a password that is not 7z or tar, starts a new one
// into a fresh work folder (modManageFiles::WorkFolder::PageCache, "PMTEMPCACHE_<n>_", the process
// id and random characters) in the system temporary folder. The page loader and the creators take
// a page from that folder when the worker has written it. The viewer keeps every worker it started
// and reaps each as soon as it ends (the event loop watches it); at each start and stop it deletes
// what the ended ones' folders still hold; at the main window's end no worker or folder outlives it.
namespace modMultiThreadingExtract {

// The work folder of the worker started for the current page list, with its "/"; "" until the
// first start and whenever a new list starts no worker. Only StartBackgroundExtraction sets it.
extern std::string PreExtractFolder;
// The work folders made in this run; the first carries 1.
extern int32_t PreExtractCount;
// The program a worker runs: "/proc/self/exe", this very program. Tests name the built program.
extern std::string WorkerProgram;

// Stops the previous worker; then, when the open document qualifies, makes the next work folder
// and starts a worker on `archivePath` from `page` at the next turn of the event loop.
void StartBackgroundExtraction(int16_t page, const std::string& archivePath);
// Deletes the current folder when its worker has ended ("end", or a worker that ended without
// it), otherwise asks the worker to stop ("cancel"). PreExtractFolder keeps its value.
void StopBackgroundExtraction();
// The worker's file of page `name`: true with its path when that file is there, complete, and the
// archive is still the file the worker was started on (not replaced, not written since); `path` is
// left as it was otherwise.
bool GetPreExtractedFile(const std::string& name, std::string& path);
// At the main window's end: stops as above, kills the workers still running, reaps them and
// deletes every work folder of this run.
void EndBackgroundExtraction();
// The process ids of the workers kept: running, or ended with their folder still in use (the
// current list's until the next stop); -1 for one not (or not yet) started.
std::vector<int> KeptWorkerIds();

}  // namespace modMultiThreadingExtract
