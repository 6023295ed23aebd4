#pragma once

namespace tk {

class Form;
class Menu;

// Who runs modal windows and pop-up menus when not the display: the test host, which plays a script
// instead of waiting for a user.
class ModalHost {
 public:
  virtual ~ModalHost() = default;
  // Called after the form is shown and activated; must return with the form hidden or unloaded.
  virtual void RunModal(Form& form) = 0;
  // The item chosen from a pop-up menu, or nullptr.
  virtual Menu* PopupMenu(Form& form, Menu& menu) = 0;
  // A menu of the bar opened as its access key would.
  virtual void OpenMenu(Form& form, Menu& menu) = 0;
};

// Installs a host (not owned); nullptr removes it.
void SetModalHost(ModalHost* host);
ModalHost* CurrentModalHost();

}  // namespace tk
