#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/Toolkit.h"
#include "slideshow/PresentationTimes.h"

// The pages one at a time in a fixed display area. Playing a presentation (PresentationIntervals,
// looping with PresentationLoop) it turns the pages by itself; in the image-time mode
// (VideoTimeSetMode) nothing plays and the time box edits each page's VideoPageDurations entry.
// Five source slots keep the shown page and the two on each side loaded ahead.
class frmPreviewPres : public tk::Form {
 public:
  frmPreviewPres();

  void Uploadlanguage();

  tk::PictureBox PictureContainer{this, "PictureContainer"};
  tk::PictureBox Picture1{&PictureContainer, "Picture1"};
  tk::CommandButton cmdAnt{this, "cmdAnt"};
  tk::CommandButton cmdSig{this, "cmdSig"};
  tk::Label Label1{this, "Label1"};
  tk::TextBox txtTime{this, "txtTime"};
  tk::CommandButton cmdClose{this, "cmdClose"};
  tk::TimerControl Timer1{this, "Timer1"};
  tk::ControlArray<tk::PictureBox> pctSource{this, "pctSource"};

  int32_t PlayerPage() const { return m_iPlayerPage; }

 private:
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void PlaceArrowButtons();
  void ShowPlayerPage(int32_t n);
  int GetPlayerSourceSlot(int32_t n, int32_t shown);
  void DrawPlayerPage(int slot);
  void Timer1_Timer();
  void cmdAnt_Click();
  void cmdSig_Click();
  void txtTime_KeyPress(int& KeyAscii);
  void txtTime_KeyUp();
  void txtTime_LostFocus();
  // The editor's time shown for the page, blue and bold when it is not the default.
  void ShowVideoTime(int32_t page);
  void MarkVideoTime(bool own);
  bool Editing() const;

  int32_t m_iPlayerPage = 1;
  // Counted as int: a last page that stays shown would overflow a 16-bit count within the hour.
  int32_t m_lPlayerTicks = 0;
  std::string m_sPageFormat = "0";
  // A showing that began unloading the window during its event round stops there.
  bool m_bUnloading = false;
};
