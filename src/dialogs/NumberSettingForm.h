#pragma once

#include <string>

#include "platform/toolkit/Toolkit.h"

// What the page-turn attempts and the enlarge-limit dialogs share: one on/off box, a number in a
// locked box beside a vertical bar, OK and Cancel. The bar is not drawn inverted; its upper arrow
// lowers Value, so the number it stands for is kept openly as Max + Min - Value.
namespace dialogs {

struct NumberBarRange {
  int min, max, step;
};

void SetUpNumberBar(tk::ScrollBar& bar, NumberBarRange range);
int NumberOnBar(const tk::ScrollBar& bar);
void PutNumberOnBar(tk::ScrollBar& bar, int number);

// An on/off setting: ticked unless its slot reads "0", or, inverted, only when it reads "0".
struct SwitchSlot {
  int slot;
  bool inverted;
};

bool IsTicked(SwitchSlot setting);
// The text that stores a box's tick.
std::string SwitchText(SwitchSlot setting, bool ticked);

// What sets one number dialog apart.
struct NumberSetting {
  const char* captionKey;
  const char* wheelKey;
  SwitchSlot wheel;
  int numberSlot;
  NumberBarRange range;
  const char* unit;  // after the number, "" for none
};

class NumberSettingForm : public tk::Form {
 public:
  void Uploadlanguage();

  tk::CheckBox chkWheel{this, "chkWheel"};
  tk::TextBox txtNumAtt{this, "txtNumAtt"};
  tk::VScrollBar VScroll1{this, "VScroll1"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 protected:
  NumberSettingForm(std::string name, const NumberSetting& setting);

  // The dialog's own further controls: their texts, their boxes read from and stored to their
  // slots (before chkWheel is read), and those that follow chkWheel's tick.
  virtual void UploadOwnTexts() {}
  virtual void LoadOwnBoxes() {}
  virtual void StoreOwnBoxes() {}
  virtual void EnableOwnControls(bool /*on*/) {}

 private:
  void WireEvents();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void ShowWheelDependents();
  void ShowNumber();
  void BounceFocus();
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  NumberSetting setting_;
};

}  // namespace dialogs
