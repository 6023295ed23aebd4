#pragma once

#include "dialogs/NumberSettingForm.h"

// The limit of a fitted page's enlargement: whether it applies (entry 70, "0" when it does) and
// its value in percent (303, 100 to 900).
class frmZoomMas : public dialogs::NumberSettingForm {
 public:
  frmZoomMas();

 private:
  void PlaceControls();
};
