// The usage statistics and the rating histogram: their figures, rows, bars and closing keys.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "StoresFixture.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "language/CLanguage.h"
#include "manager/StatisticsRules.h"
#include "manager/frmRankingStats.h"
#include "manager/frmStatistics.h"
#include "platform/Clock.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/win32/LocaleInfo.h"

namespace storestest {
namespace {

using namespace std::chrono;
using Texts = std::vector<std::string>;
using Counts = std::array<int32_t, 6>;
using Six = std::array<int, 6>;

class StatisticsTest : public StoresTest {
 protected:
  // Shows the window modally; the script reads it and must close it.
  template <class Window>
  void Show(std::function<void(Window&)> script) {
    // The script is handed over before Show, because a modal Show does not return until the window
    // closes.
    host.OnModal<Window>(std::move(script));
    tk::FormOf<Window>().Show(tk::vbModal);
  }
  // Rows count from 1; in each, label 0 is the caption and label 1 the value.
  static Texts Values(frmStatistics& window) {
    Texts values;
    for (int row = 1; row <= 9; ++row) values.push_back((*window.Row(row))[1].Caption());
    return values;
  }
};

// With 5 of 40 the share is 12.5 and becomes 12, while 3 of 8 is 37.5 and becomes 38. The expected
// bars fit a count divided by the largest count plus a fifth of the others' sum: for 20 of 40 that
// is 20 / (20 + 4), or 83, and for a single rating 7 / 7, or 100. With no ratings the result is
// all zeros, without a division by zero.
TEST_F(StatisticsTest, BarsAndSharesAreRoundedHalfToEven) {
  const struct Case {
    const char* name;
    Counts counts;
    Six percents, bars;
  } cases[] = {
      {"nothing rated", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"several ratings: the tallest stays below the top",
       {10, 0, 5, 20, 5, 0},
       {25, 0, 12, 50, 12, 0},
       {42, 0, 21, 83, 21, 0}},
      {"only finished: full height", {7, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0}},
      {"37.5 and 62.5 go to the even neighbours", {3, 5, 0, 0, 0, 0}, {38, 62, 0, 0, 0, 0}, {54, 89, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto columns = manager::HistogramColumns(c.counts);
    Six percents{}, bars{};
    for (size_t j = 0; j < 6; ++j) {
      percents[j] = columns[j].percent;
      bars[j] = columns[j].bar;
    }
    EXPECT_EQ(percents, c.percents);
    EXPECT_EQ(bars, c.bars);
  }
}

// Heights come from the rounded bar percentages on a full height of 1935: 83% gives 1606 and 42%
// gives 813. The tops move with them, so that top plus height is 1995 for an empty bar too.
TEST_F(StatisticsTest, TheHistogramsBarsStandOnOneBaseLine) {
  manager::RatingCounts = {10, 0, 5, 20, 5, 0};
  Show<frmRankingStats>([](frmRankingStats& window) {
    EXPECT_EQ(window.Caption(), "Current search rating stats");
    EXPECT_EQ(window.cmdAceptar.Caption(), "Close");
    const Texts counts{"10", "0", "5", "20", "5", "0"}, shares{"25%", "0%", "12%", "50%", "12%", "0%"};
    const std::array<double, 6> heights{813, 0, 406, 1606, 406, 0};
    for (int j = 0; j < 6; ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(window.Label6[j].Caption(), counts[static_cast<size_t>(j)]);
      EXPECT_EQ(window.Label5[j].Caption(), shares[static_cast<size_t>(j)]);
      EXPECT_EQ(window.Shape4[j].Height(), heights[static_cast<size_t>(j)]);
      EXPECT_EQ(window.Shape4[j].Top() + window.Shape4[j].Height(), 1995);
      EXPECT_EQ(window.Shape4[j].FillStyle(), tk::vbDownwardDiagonal);
    }
    // Setting the button's value acts as a click and ends the modal Show.
    window.cmdAceptar.SetValue(true);
  });
}

// From 23:59:50 the 75 seconds lead to 00:01:05, past 00:00 and 00:01, so two minutes are counted
// though only one full minute has elapsed: 99998 + 2 gives 100,000. Stored text that is no number
// leaves its row empty, even where the run has a figure to add.
TEST_F(StatisticsTest, EachRowIsTheStoredFigurePlusTheRunsInTheUsersGrouping) {
  // The run began a few seconds before midnight and is two minute boundaries old.
  const auto start = sys_days{2024y / March / 9} + 23h + 59min + 50s;
  platform::FakeClock clock(0, start + 75s);
  platform::ScopedClock useClock(clock);
  modMainStart::SessionStart = start;
  modMainStart::SessionComicsOpened = 2;
  modMainStart::SessionFoldersOpened = 4;
  modMainStart::SessionImagesPrinted = 1;
  modMainStart::SessionImagesExtracted = 3;
  // The slots are listed in the order of the rows that show them, from row 1 to row 9.
  const std::pair<int, std::string> stored[] = {
      {84, "2019-03-04"}, {10, modPUC::EncodeString("1234")},
      {11, "99998"},      {63, "7"},
      {66, "many"},       {83, ""},
      {85, "1e3"},        {289, "2500000"},
      {288, "12.5"},
  };
  for (const auto& [slot, text] : stored) modMainStart::AppConfig.Slot(slot) = text;
  const struct Case {
    const char* locale;
    Texts values;
  } cases[] = {
      {"en_US", {"2019-03-04", "1,234", "100,000", "9", "", "", "1,001", "2,500,003", "12"}},
      {"de_DE", {"2019-03-04", "1.234", "100.000", "9", "", "", "1.001", "2.500.003", "12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale holds only for this pass of the loop, and must be in place before the window
    // builds its texts.
    platform::ScopedNumberLocale numbers(c.locale);
    Show<frmStatistics>([&](frmStatistics& window) {
      EXPECT_EQ(Values(window), c.values);
      EXPECT_EQ((*window.Row(3))[0].Caption(), "Minutes opened: ");
      EXPECT_EQ(window.Caption(), "Stats");
      window.cmdAceptar.SetValue(true);
    });
  }
  // The window changes no setting.
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
}

// The English window is measured first, so the test depends on the difference alone: two missing
// rows take 700 off the height, and the button moves up by the same amount.
TEST_F(StatisticsTest, ALanguageWithoutTheLastTwoRowsTextsShowsSevenRowsInALowerWindow) {
  double englishHeight = 0, englishButton = 0;
  Show<frmStatistics>([&](frmStatistics& window) {
    englishHeight = window.Height();
    englishButton = window.cmdAceptar.Top();
    EXPECT_TRUE((*window.Row(9))[1].Visible());
    window.cmdAceptar.SetValue(true);
  });
  AppLanguage.SetLanguageSelected(4);
  // The test makes sense only while this language lacks the text; once it is translated, this
  // stops the test instead of failing on the heights.
  ASSERT_EQ(AppLanguage.GetString("FRMSTATS_8"), AppLanguage.GetNotFoundString());
  Show<frmStatistics>([&](frmStatistics& window) {
    EXPECT_EQ(window.Height(), englishHeight - 700);
    EXPECT_EQ(window.cmdAceptar.Top(), englishButton - 700);
    for (int row = 1; row <= 9; ++row) {
      SCOPED_TRACE(row);
      for (int i : {0, 1}) EXPECT_EQ((*window.Row(row))[i].Visible(), row <= 7);
    }
    window.cmdAceptar.SetValue(true);
  });
}

// A key press that returns 0 has been consumed by the window. Ctrl+Enter is sent as a key down, so
// it exercises a different handler from plain Enter.
TEST_F(StatisticsTest, EnterEscCtrlEnterAndTheDesktopsCloseRequestCloseBothWindows) {
  const struct Case {
    const char* name;
    std::function<void(tk::Form&)> close;
  } cases[] = {
      {"Esc", [](tk::Form& w) { EXPECT_EQ(tk::input::KeyPress(w, tk::vk::kEscape), 0); }},
      {"Enter", [](tk::Form& w) { EXPECT_EQ(tk::input::KeyPress(w, tk::vk::kEnter), 0); }},
      {"Ctrl+Enter", [](tk::Form& w) { tk::input::KeyDown(w, tk::vk::kEnter, tk::vbCtrlMask); }},
      {"the desktop's close request", [](tk::Form& w) { EXPECT_TRUE(tk::Unload(w, tk::vbFormControlMenu)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show<frmStatistics>([&](frmStatistics& window) { c.close(window); });
    Show<frmRankingStats>([&](frmRankingStats& window) { c.close(window); });
    // Closing must unload the windows, not merely hide them.
    EXPECT_FALSE(tk::FormOf<frmStatistics>().IsLoaded());
    EXPECT_FALSE(tk::FormOf<frmRankingStats>().IsLoaded());
  }
}

}  // namespace
}  // namespace storestest
