#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/Toolkit.h"

namespace tktest {

// What the test windows' handlers did, in order.
std::vector<std::string>& Log();
std::string Joined();  // "a b c"

// Every toolkit test runs on a fake clock with a test host in place, and ends with no window left.
class ToolkitTest : public testing::Test {
 protected:
  ToolkitTest();
  ~ToolkitTest() override;

  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// A small dialog: a text box, OK and Cancel, and a result the caller reads.
class frmAsk : public tk::Form {
 public:
  frmAsk();
  tk::TextBox txtName{this, "txtName"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  std::string result;
  int activations = 0;

  void cmdAceptar_Click();
  void cmdCancelar_Click();
};

// A window kept with its variables until the program ends.
class frmKept : public tk::Form {
 public:
  frmKept();
  int openings = 0;
  tk::Label lblInfo{this, "lblInfo"};
};

// A main window with a timer, a list, a picture and a menu.
class frmHost : public tk::Form {
 public:
  frmHost();
  tk::TimerControl tmrTick{this, "tmrTick"};
  tk::ListBox lstItems{this, "lstItems"};
  tk::PictureBox pctView{this, "pctView"};
  tk::Menu MenuArchivo{this, "MenuArchivo"};
  tk::Menu menuAbrir{&MenuArchivo, "menuAbrir"};
  tk::Menu menuSalir{&MenuArchivo, "menuSalir"};
  void Uploadlanguage() { Log().push_back("Uploadlanguage"); }
};

// Posts deferred call `piece`, which records its number and posts the next, up to `last`.
void PostDeferredChain(std::vector<int>& ran, int piece, int last);

}  // namespace tktest
