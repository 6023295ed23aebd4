#include "viewer/modReadAhead.h"

#include <vector>

#include "core/modMainStartState.h"
#include "viewer/modPageCache.h"

namespace viewer {
namespace {

ReadAheadWindow window;

// A page the pass removed: the pages after it move down, and so do the shown pages and the
// window when it lay below them.
void PageRemoved(int16_t page) {
  auto below = [page](int16_t& shown) {
    if (shown > page) --shown;
  };
  below(modMainStart::CurrentPage[0]);
  below(modMainStart::CurrentPage[1]);
  below(window.first);
  below(window.last);
}

// Loads page j into the cache; false when it could not be found and was removed.
bool Load(int16_t j) {
  modMainStart::IFileList& list = modMainStart::FileList();
  if (GetCachedPage(window.Low(), window.High(), j, PageCacheSlots, list, false, PageRotation::None) != -1) return true;
  RemovePageFromList(j, PageCacheSlots);
  PageRemoved(j);
  return false;
}

}  // namespace

std::vector<int16_t> PagesToReadAhead(const ReadAheadWindow& w, int count) {
  std::vector<int16_t> pages;
  if (count == 0 || w.first < 1 || w.first > count) return pages;
  auto next = [count](int page) { return page + 1 > count ? 1 : page + 1; };
  auto previous = [count](int page) { return page - 1 < 1 ? count : page - 1; };
  int j = w.last >= count ? 1 : w.last + 1;
  for (int k = 0; k < w.ahead && j != w.first; ++k, j = next(j)) pages.push_back(static_cast<int16_t>(j));
  int m = previous(w.first);
  for (int k = 0; k < w.behind && m != w.last; ++k, m = previous(m)) pages.push_back(static_cast<int16_t>(m));
  return pages;
}

const ReadAheadWindow& CurrentReadAheadWindow() {
  return window;
}

void SetReadAheadWindow(int16_t first, int16_t last, int ahead, int behind) {
  window = {first, last, ahead, behind};
}

// A removal asks again from the start: the pages already read are hits, and the page that took
// the removed one's place is read next.
void ReadAheadPass() {
  for (bool removed = true; removed;) {
    removed = false;
    for (int16_t page : PagesToReadAhead(window, modMainStart::FileList().ListCount())) {
      if (!Load(page)) {
        removed = true;
        break;
      }
    }
  }
}

int ReadAheadUnderWay() {
  return 0;
}

void CancelReadAhead() {
  window = {};
}

void RenumberReadAhead(const std::function<int16_t(int16_t)>& /*renumber*/) {}

ReadAheadClaim ClaimReadAhead(int16_t /*page*/, const modMainStart::IFileList& /*list*/, PictureCache& /*slot*/,
                              bool /*keepRotation*/, PageRotation /*rotation*/) {
  return ReadAheadClaim::NotUnderWay;
}

void ResumeReadAheadResults() {}

}  // namespace viewer
