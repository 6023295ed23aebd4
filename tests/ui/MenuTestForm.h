#pragma once

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ScrollBar.h"

namespace pmtest {

// A window with a small menu tree: two menus on the bar, a hidden pop-up holder, a drop-down with
// a shortcut, a separator, a checked and a grayed item, and a sub-menu.
class frmMenus : public tk::Form {
 public:
  frmMenus() : Form("frmMenus") {
    mnuFile.SetCaption("&File");
    mnuOpen.SetCaption("&Open\tCtrl+O");
    mnuBar1.SetCaption("-");
    mnuRecent.SetCaption("Recent");
    mnuRecentA.SetCaption("a.cbz");
    mnuExit.SetCaption("E&xit");
    mnuView.SetCaption("&View");
    mnuOnTop.SetCaption("Always on top");
    mnuOnTop.SetChecked(true);
    mnuFit.SetCaption("Fit && fill");
    mnuFit.SetEnabled(false);
    mnuPopup.SetCaption("popup");
    mnuPopup.SetVisible(false);
    mnuPopupCopy.SetCaption("Copy");
  }
  tk::Menu mnuFile{this, "mnuFile"};
  tk::Menu mnuOpen{&mnuFile, "mnuOpen"};
  tk::Menu mnuBar1{&mnuFile, "mnuBar1"};
  tk::Menu mnuRecent{&mnuFile, "mnuRecent"};
  tk::Menu mnuRecentA{&mnuRecent, "mnuRecentA"};
  tk::Menu mnuExit{&mnuFile, "mnuExit"};
  tk::Menu mnuView{this, "mnuView"};
  tk::Menu mnuOnTop{&mnuView, "mnuOnTop"};
  tk::Menu mnuFit{&mnuView, "mnuFit"};
  tk::Menu mnuPopup{this, "mnuPopup"};
  tk::Menu mnuPopupCopy{&mnuPopup, "mnuPopupCopy"};
  tk::VScrollBar VScroll1{this, "VScroll1"};
};

}  // namespace pmtest
