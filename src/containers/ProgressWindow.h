#pragma once

#include <cstdint>
#include <string>

#include "platform/EndRequest.h"
#include "platform/toolkit/Toolkit.h"

// What the three progress windows share (page extraction, archive creation, printing): a progress
// text, a bar of steps inside its frame, a cancel flag that the job reads between items (the end
// of the program raises it too), and the job itself, which the window runs at its first
// activation. They are small fixed windows over their owner, without a control box or a task-bar
// entry, that see keys first. The job calls the window's start once at its first item (number 1),
// its step once for every further item and its end once.
namespace containers {

// How a progress window shows an item's name: whole up to 25 characters, else "..." and its last
// 22 (characters, not bytes).
std::string ProgressItemName(const std::string& name);

class ProgressWindow : public tk::Form {
 public:
  tk::Label lblProgress{this, "lblProgress"};
  tk::Shape Shape1{this, "Shape1"};  // the bar's frame
  tk::Shape Shape2{this, "Shape2"};  // its filled part, never wider than the frame

 protected:
  explicit ProgressWindow(std::string name);

  // The button that sets the cancel flag (cmdDetener, cmdCancelar).
  virtual tk::CommandButton& CancelButton() = 0;
  // The window's job; it runs once, at the first activation after loading.
  virtual void RunJob() = 0;

  // The bar's frame and its filled part at one place (twips), the part filled with the active
  // caption's colour.
  void PlaceBar(double left, double top, double width, double height);
  // At loading, after the window's texts: the flat look, always on top as the main window is, no
  // text, the bar empty.
  void PrepareAtLoad();
  void ResetProgress();
  // The start: the cancel button on, the flag cleared, `total` items of which the first is under
  // way. A total below 1 fills the bar at once.
  void BeginItems(int16_t total);
  // A step: the next item, the bar one step longer.
  void NextItem();
  // The end: the cancel button off, the bar full.
  void EndItems();
  // The end of a job stopped by its cancel flag, where the bar tells how far it got: the cancel
  // button off, the bar as it is.
  void StopItems();
  // The cancel button: the flag set, the bar full; the button stays on until the end.
  void CancelItems();
  // The text, then the window repainted and its events run (a press of the cancel button among them).
  void ShowProgress(const std::string& text);
  // " (current/total)".
  std::string Counter() const;

  platform::CancelFlag cancelled_;
  int16_t m_iNumeroArchivos = 0;  // items announced
  int16_t m_iArchivoActual = 0;   // the item shown
  double m_dIncremento = 0;       // the bar's step, twips
  bool m_bActivado = false;       // this loading has started the job

 private:
  void Form_Activate();
  void FillBar();
};

}  // namespace containers
