#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/toolkit/Form.h"

// The program's windows, reached by class (the default instance), as the
// collection of loaded forms, and by procedure name.
namespace tk {

namespace detail {
Form& InstanceOf(std::type_index type, const std::function<std::unique_ptr<Form>()>& make);
Form& Adopt(std::unique_ptr<Form> form);
}  // namespace detail

// The object of window class T: made on first use (not loaded until shown or touched). After a
// "fresh" window unloads, the next call makes a new object; hold the reference only while using it.
template <class T>
T& FormOf() {
  return static_cast<T&>(detail::InstanceOf(typeid(T), [] { return std::make_unique<T>(); }));
}

// One more object of window class T besides the default one.
template <class T, class... Args>
T& NewForm(Args&&... args) {
  return static_cast<T&>(detail::Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
}

// The loaded forms in loading order, hidden ones included.
std::vector<Form*> Forms();

// Every form object that is not waiting to be destroyed, loaded or not: what a window handle may
// still name. A kept form keeps its controls and their handlers between loads.
std::vector<Form*> ExistingForms();

// The form that is the program's active window, or nullptr.
Form* ActiveForm();

// Calls a public operation of a form by name (case-insensitive); false when it has none.
bool CallByName(Form& form, const std::string& procedure);

// Unloads every loaded form (last loaded first), then destroys every form object, and clears the
// request of the program's end (platform::EndRequested). For the end of the program and of a test.
void DestroyAllForms();

// The end of the user's session, or a request to terminate: every loaded form is unloaded as at a
// log-off (QueryUnload with vbAppWindows, then Unload), last loaded first, and the program ends
// with exit code 0, whether or not a form refused. The unloading waits until no handler runs (see
// PostOutsideHandlers), so code waiting in a loop of events never finds its windows gone when the
// wait returns; meanwhile every message box and dialog gives the answer that does nothing (see
// Dialogs()), every pop-up menu is cancelled and every modal form hidden, so such waits end, and
// long work on any thread gives up (platform::EndRequested is set).
void EndSession();
// Whether the session is ending: from EndSession until the program's end.
bool SessionEnding();

// What the program does when the connection to the display breaks under it (its server ended, as
// at a log-off), where the display would end the process on the spot: `procedure` runs once, on
// the thread of the windows, while every object still lives, and must need no window (the
// display's events are no longer handled); then the process ends with exit code 1 and one line on
// standard error, running no destructor. Without one, the process ends so all the same.
void SetDisplayLostProcedure(std::function<void()> procedure);

}  // namespace tk
