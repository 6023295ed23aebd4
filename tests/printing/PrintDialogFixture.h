#pragma once

#include <functional>
#include <string>

#include "PrintFixture.h"
#include "platform/printing/Printer.h"
#include "printing/frmPrint.h"

namespace printtest {

// The print dialog over a 40-page document (100 x 150 pixel pages) with page 1 on screen, the view's
// pairing "0", slot 319 "0" and no job stored; the recording printer is the current one.
class PrintDialogTest : public PrintTest {
 public:
  // Keys typed into a box as its edit widget takes them, after its handlers.
  static void Type(tk::TextBox& box, const std::string& keys);
  // `text` put into a box with the focus there, then the focus moved on: the box is checked.
  static void Leave(frmPrint& dialog, tk::TextBox& box, const std::string& text);
  static void PressCtrlEnter(tk::Control& focused);

 protected:
  PrintDialogTest();
  ~PrintDialogTest() override;

  // Shows the dialog modally and plays `script` in it; the script closes it.
  void Open(const std::function<void(frmPrint&)>& script);

  // The job stored, one line: "list from to copies portrait centre zoom even odd double", the list
  // being "pages" or "typed"; "none" when nothing was stored.
  std::string StoredJob();
  // Slot 319's text, with " flagged" when it and the store are marked changed.
  static std::string AllPagesSlot();

  platform::printing::ScopedPrinter scopedPrinter{printer};
};

}  // namespace printtest
