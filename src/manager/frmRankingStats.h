#pragma once

#include "manager/FiguresWindow.h"

// The ratings of the comic manager's current results as six hatched bars (finished, then one
// to five stars) with their counts and shares, from manager::RatingCounts, which the manager fills
// before it shows the window. Everything is set once, at the load. Enter, Esc and Ctrl+Enter close
// it.
class frmRankingStats : public manager::FiguresWindow {
 public:
  // The design bar: every bar stands on its bottom.
  static constexpr double kBarTop = 60, kBarHeight = 1935;

  frmRankingStats();

  // The window's caption, the button's and the common fonts.
  void Uploadlanguage();

  tk::ControlArray<tk::Shape> Shape4{this, "Shape4", 6};
  tk::ControlArray<tk::Label> Label4{this, "Label4", 6};  // the rating's symbols
  tk::ControlArray<tk::Label> Label6{this, "Label6", 6};  // the count
  tk::ControlArray<tk::Label> Label5{this, "Label5", 6};  // the share

 private:
  void PlaceControls();
  void Form_Load();
};
