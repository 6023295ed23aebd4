#pragma once

// The watch over the files of a folder's pages that the resource window's timer ticks (every
// 500 ms): a cached page whose file was written anew is dropped, and shown again when it is on
// screen, so an editor's saves show up. Archives and documents are not watched.
namespace viewer {

// One look at the page-cache slots. A page file deleted or moved away ends the look; the next
// tick starts over.
void ReloadRewrittenPages();

}  // namespace viewer
