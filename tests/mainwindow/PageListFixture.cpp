/*
 * Opens a numbered page list with its panel and page cache, then reads back which original page
 * stands in each row and slot. The read-ahead is finished before a test moves pages, so the cache
 * starts settled.
 */
#include "mainwindow/PageListFixture.h"

#include <cmath>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"

void PageListEngineTest::Open(int count, int16_t shown, bool doublePage) {
  main.menuDoublePage.SetChecked(doublePage);
  // Pairs start at the shown page.
  SetSlot(cfg::kPairingSlot, shown % 2 == 0 ? "1" : "0");
  MakeImageList(count);
  main.FP_CargarListBox(modMainStart::FileList());
  main.List_FP.SetHeight(30000);
  ASSERT_TRUE(viewer::ShowPage(shown));
  FinishReadAhead();
}

std::vector<int> PageListEngineTest::Order() const {
  std::vector<int> order;
  for (const std::string& name : ListNames()) order.push_back(std::stoi(name.substr(1)));
  return order;
}

namespace {

int OriginalOf(const PictureCache& slot) {
  // A 10 x 13 picture has ratio 10/13, so 10 / ratio gives 13 and the page is 3; rounding absorbs
  // the floating-point error.
  return static_cast<int>(std::lround(10 / slot.mSizeRatio)) - 10;
}

}  // namespace

int PageListEngineTest::CachedOriginal(int page) {
  for (const PictureCache& slot : viewer::PageCacheSlots) {
    if (slot.mPagNumber == page) return OriginalOf(slot);
  }
  return -1;
}

void PageListEngineTest::ExpectCacheFollowsTheList() const {
  const std::vector<int> order = Order();
  for (const PictureCache& slot : viewer::PageCacheSlots) {
    // An empty slot holds -1, which would index before the start of `order`; real page numbers
    // count from 1.
    if (slot.mPagNumber == -1) continue;
    EXPECT_EQ(order[slot.mPagNumber - 1], OriginalOf(slot)) << "slot of page " << slot.mPagNumber;
  }
}

std::vector<int> MarkedRows(frmMain& form) {
  std::vector<int> rows;
  for (int i = 0; i < form.List_FP.ListCount(); ++i) {
    if (form.List_FP.Selected(i)) rows.push_back(i);
  }
  return rows;
}
