#pragma once

#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"

// The small window the comic manager shows while it opens: at its first activation it reads the
// ratings and the search cache when this run has not read them yet, fills the manager's list and
// closes itself. Cancel, Esc or a close request stop the loading (SearchCancelled), and the
// manager then closes as soon as it is shown.
class frmProgressSearchCb : public tk::Form {
 public:
  // The stop request of the loading; the manager clears it before it shows this window.
  static inline platform::CancelFlag SearchCancelled;

  frmProgressSearchCb();

  void IniciarProgreso();
  // The bar at a part (0 to 1) of its length; pending events run.
  void SetProgreso(double a_dProgress);
  void FinalizarProgreso();
  void Uploadlanguage();

  tk::Shape Shape1{this, "Shape1"};
  tk::Shape Shape2{this, "Shape2"};
  tk::CommandButton cmdDetener{this, "cmdDetener"};

 private:
  void Form_Load();
  void Form_Activate();
  void Form_KeyPress(int& KeyAscii);
  void Form_QueryUnload(int& Cancel, int UnloadMode);
  void cmdDetener_Click();
  void LoadStores();

  bool activated_once = false;
  bool loading_ = false;
};
