#pragma once

#include "core/HookSlot.h"
#include "dialogs/frmFilter.h"
#include "exports/frmToASCIIConfig.h"
#include "imaging/modConvertToASCII.h"
#include "platform/toolkit/Forms.h"
#include "slideshow/frmTransition.h"

// The live-preview settings dialogs the main window opens (colour improvement, transition, ASCII
// art), and the ASCII-art library's test, as the view switches reach them.
// A seam because a modal dialog waits for a person and the library is a file outside the program:
// tests install their own to play a dialog or answer for the library.
namespace mainwindow {

class SettingsDialogHooks {
 public:
  virtual ~SettingsDialogHooks() = default;

  // Each modal over `owner`; the dialog applies its settings itself.
  virtual void ShowfrmFilter(tk::Form& owner) { tk::FormOf<frmFilter>().Show(tk::vbModal, &owner); }
  virtual void ShowfrmTransition(tk::Form& owner) { tk::FormOf<frmTransition>().Show(tk::vbModal, &owner); }
  virtual void ShowfrmToASCIIConfig(tk::Form& owner) { tk::FormOf<frmToASCIIConfig>().Show(tk::vbModal, &owner); }
  // True when the ASCII-art library loads and its test call answers.
  virtual bool TestASCIILibrary() { return modConvertToASCII::TestASCIILibrary(); }
};

inline SettingsDialogHooks& CurrentSettingsDialogHooks() {
  return core::HookSlot<SettingsDialogHooks>::Current();
}
using ScopedSettingsDialogHooks = core::HookSlot<SettingsDialogHooks>::Scoped;

}  // namespace mainwindow
