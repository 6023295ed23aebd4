#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "containers/DocumentReaders.h"
#include "core/modMainStartCommandLine.h"

// The background worker: a second copy of the program, started by a viewer for the archive it
// shows, that extracts the archive's pages ahead into the viewer's work folder. The two share
// nothing but files: the pages, each written under a temporary name and renamed when complete,
// and two markers, "cancel" (the viewer asks the worker to stop; the worker deletes the folder)
// and "end" (every page was taken; the viewer deletes the folder). The worker needs no window,
// setting, language or work folder of its own, and ends with its viewer.
namespace modExtractionWorker {

// Sleeps `ms` (0: only looks) while the viewer lives; false once it is gone.
using PauseFn = std::function<bool(int64_t ms)>;

// The whole process of a worker, from its start: ends at once, touching nothing, unless the folder
// is a page cache its parent made (modManageFiles::IsPageCacheFolderOf) and the parent gave it a
// lifeline (platform::BindToParent); then binds it to the viewer, waits 1 s, runs the job and
// answers the exit code.
int RunWorkerProcess(const modMainStart::WorkerJob& job);

// The job: refuses a folder that is missing, a link or someone else's; deletes it at once when it
// holds "cancel"; takes the archive's kind from its first bytes (no worker for 7z), lists it
// through the reader table without questions or messages, and extracts outward.
void RunExtractionWorker(const modMainStart::WorkerJob& job, const PauseFn& pause);

// Extracts the pages of `list` (archive order, 1-based) into `folder` (with its "/") outward from
// `start` (clamped to the list): start, start - 1, start + 1, start - 2, ... After every 30 calls
// it pauses 0.5 s; after more than 500 it stops. It stops when the folder is gone or the viewer
// is, or once a page finds the archive's budget spent, and, when "cancel" appears (seen before
// each pass), deletes the folder. Only when every page was taken does it write "end".
void ExtractOutward(const std::vector<std::string>& list, int16_t start, const std::string& archive,
                    const std::string& folder, const containers::ExtractFileFn& extract, const PauseFn& pause);

// Extracts list item `index` (1-based) under its temporary name, in the sub-folders its name
// gives (made inside `folder` only), and gives it its page name once the extractor reported
// success; otherwise nothing of it stays. Entries whose file name would be a temporary one are
// left to the viewer. False when the archive's budget had no room for it.
bool ExtractOneToCache(int16_t index, const std::vector<std::string>& list, const std::string& archive,
                       const std::string& folder, const containers::ExtractFileFn& extract);

}  // namespace modExtractionWorker
