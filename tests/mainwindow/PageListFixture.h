#pragma once

#include <cstdint>
#include <vector>

#include "mainwindow/MainWindowEngineFixture.h"

// The rows of the page-list panel that are marked, from the top.
std::vector<int> MarkedRows(frmMain& form);

// The page-list panel over the real page list and page cache: the pages decoded for page i are
// 10 x (10 + i), so a cached picture tells which page it is; the page engine refills the panel.
class PageListEngineTest : public pagetest::MainWindowEngineTest {
 protected:
  PageListEngineTest() { window.refillForReal = true; }
  // `count` pages, page `shown` on screen (with the next page in double page), the panel filled
  // and the read-ahead done.
  void Open(int count, int16_t shown, bool doublePage);
  // The pages in list order, by the number each had when the list was made.
  std::vector<int> Order() const;
  // The number page `page`'s cached picture had when the list was made; -1 when it is not cached.
  static int CachedOriginal(int page);
  // Every cached picture is the one of the page its slot's number names in the list.
  void ExpectCacheFollowsTheList() const;
};
