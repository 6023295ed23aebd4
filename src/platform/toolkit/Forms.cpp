#include "platform/toolkit/Forms.h"

#include <algorithm>
#include <utility>

#include "platform/EndRequest.h"
#include "platform/toolkit/Backend.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/FormsInternal.h"

namespace tk {
namespace {

struct Registry {
  std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> defaults;  // one per window class
  std::vector<std::unique_ptr<Form>> extra;                                 // made with NewForm
  std::vector<std::unique_ptr<Form>> graveyard;                             // unloaded fresh forms
  std::vector<Form*> loaded;                                                // loading order
  std::vector<Form*> activation;                                            // visible; active last
  std::vector<Form*> modal;                                                 // running modal loops
  std::vector<std::function<void()>> retired;  // destructions waiting for the handlers to return
  Form* active = nullptr;
  int handlers = 0;
  bool sessionEnding = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Moves the owning pointer of a form out of the live lists.
std::unique_ptr<Form> Detach(Form* form) {
  Registry& r = TheRegistry();
  for (auto it = r.defaults.begin(); it != r.defaults.end(); ++it) {
    if (it->second.get() == form) {
      std::unique_ptr<Form> owned = std::move(it->second);
      r.defaults.erase(it);
      return owned;
    }
  }
  for (auto it = r.extra.begin(); it != r.extra.end(); ++it) {
    if (it->get() == form) {
      std::unique_ptr<Form> owned = std::move(*it);
      r.extra.erase(it);
      return owned;
    }
  }
  return nullptr;
}

// The form to activate when the active one goes: the innermost running modal window, else the
// one activated most recently.
Form* NextActive(Form* leaving) {
  Registry& r = TheRegistry();
  for (auto it = r.modal.rbegin(); it != r.modal.rend(); ++it) {
    if (*it != leaving && (*it)->IsLoaded() &&
        std::find(r.activation.begin(), r.activation.end(), *it) != r.activation.end())
      return *it;
  }
  return r.activation.empty() ? nullptr : r.activation.back();
}

}  // namespace

namespace detail {

Form& InstanceOf(std::type_index type, const std::function<std::unique_ptr<Form>()>& make) {
  Registry& r = TheRegistry();
  for (auto& [key, form] : r.defaults) {
    if (key == type) return *form;
  }
  std::unique_ptr<Form> form = make();
  form->EndDesign();
  Form& result = *form;
  r.defaults.emplace_back(type, std::move(form));
  return result;
}

Form& Adopt(std::unique_ptr<Form> form) {
  form->EndDesign();
  Form& result = *form;
  TheRegistry().extra.push_back(std::move(form));
  return result;
}

void RegisterLoaded(Form* form) {
  TheRegistry().loaded.push_back(form);
}

void UnregisterLoaded(Form* form) {
  Registry& r = TheRegistry();
  std::erase(r.loaded, form);
  if (r.loaded.empty()) {
    if (Backend* backend = ActiveBackend()) backend->LastFormUnloaded();
  }
}

void FormShown(Form* form) {
  SetActiveForm(form);
}

void FormHidden(Form* form) {
  Registry& r = TheRegistry();
  std::erase(r.activation, form);
  if (r.active != form) return;
  r.active = nullptr;
  if (form->IsLoaded()) form->Raise(form->Deactivate);
  if (Form* next = NextActive(form)) SetActiveForm(next);
}

void SetActiveForm(Form* form) {
  Registry& r = TheRegistry();
  if (form != nullptr) {
    std::erase(r.activation, form);
    r.activation.push_back(form);
  }
  if (r.active == form) return;
  Form* old = r.active;
  r.active = form;
  if (old != nullptr && old->IsLoaded()) old->Raise(old->Deactivate);
  if (form != nullptr && r.active == form) form->Raise(form->Activate);
}

void PushModal(Form* form) {
  TheRegistry().modal.push_back(form);
}

bool IsBlockedByModal(const Form* form) {
  const auto& modal = TheRegistry().modal;
  return !modal.empty() && modal.back() != form && modal.back()->IsLoaded();
}

void PopModal(Form* form) {
  auto& modal = TheRegistry().modal;
  auto it = std::find(modal.rbegin(), modal.rend(), form);
  if (it != modal.rend()) modal.erase(std::next(it).base());
}

void Bury(Form* form) {
  std::unique_ptr<Form> owned = Detach(form);
  if (owned) TheRegistry().graveyard.push_back(std::move(owned));
  if (Backend* backend = ActiveBackend()) backend->FormBuried();
}

void DestroyAfterHandlers(std::function<void()> destroy) {
  Registry& r = TheRegistry();
  if (r.handlers > 0)
    r.retired.push_back(std::move(destroy));
  else
    destroy();
}

void CollectDeadForms() {
  Registry& r = TheRegistry();
  if (r.handlers > 0) return;
  // Destroying a form may bury nothing new, but take the lists first all the same.
  std::vector<std::function<void()>> retired = std::move(r.retired);
  r.retired.clear();
  for (const std::function<void()>& destroy : retired) destroy();
  std::vector<std::unique_ptr<Form>> dead = std::move(r.graveyard);
  r.graveyard.clear();
  for (auto& form : dead) {
    if (form->IsModal()) r.graveyard.push_back(std::move(form));
  }
}

int RunningHandlers() {
  return TheRegistry().handlers;
}
void EnterHandler() {
  ++TheRegistry().handlers;
}
void LeaveHandler() {
  Registry& r = TheRegistry();
  if (--r.handlers > 0) return;
  // The outermost handler has returned: what waited for it goes at the loop's next pass.
  if (!r.retired.empty() || !r.graveyard.empty()) {
    if (Backend* backend = ActiveBackend()) backend->FormBuried();
  }
  ArmOutsideHandlerCalls();
}

void FormDestroyed(Form* form) {
  Registry& r = TheRegistry();
  std::erase(r.loaded, form);
  std::erase(r.activation, form);
  std::erase(r.modal, form);
  if (r.active == form) r.active = nullptr;
  // Windows it owned (kept ones outlive a fresh owner) forget it.
  auto forget = [form](Form* other) {
    if (other != nullptr && other->owner_ == form) other->owner_ = nullptr;
  };
  for (auto& [type, other] : r.defaults) forget(other.get());
  for (auto& other : r.extra) forget(other.get());
  for (auto& other : r.graveyard) forget(other.get());
}

}  // namespace detail

std::vector<Form*> Forms() {
  return TheRegistry().loaded;
}

std::vector<Form*> ExistingForms() {
  Registry& r = TheRegistry();
  std::vector<Form*> forms = r.loaded;
  auto add = [&forms](Form* form) {
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  };
  for (auto& [type, form] : r.defaults) add(form.get());
  for (auto& form : r.extra) add(form.get());
  return forms;
}

Form* ActiveForm() {
  return TheRegistry().active;
}

bool CallByName(Form& form, const std::string& procedure) {
  return form.CallProcedure(procedure);
}

namespace {

// An unload may load or unload others: each form is unloaded only while it is still loaded.
void UnloadEveryForm() {
  Registry& r = TheRegistry();
  std::vector<Form*> loaded = r.loaded;
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
    if (std::find(r.loaded.begin(), r.loaded.end(), *it) != r.loaded.end()) Unload(**it, vbAppWindows);
  }
}

}  // namespace

bool SessionEnding() {
  return TheRegistry().sessionEnding;
}

void EndSession() {
  Registry& r = TheRegistry();
  if (r.sessionEnding) return;
  r.sessionEnding = true;
  // Long work on any thread gives up from here on.
  platform::RequestEnd();
  // Whatever waits for the user closes now with the answer that does nothing (a box its Escape, a
  // dialog Cancel, a modal window is hidden), so the code that waits goes on and returns; what it
  // is told then is tk::Dialogs()'s rule.
  if (detail::Backend* backend = detail::ActiveBackend()) backend->DismissDialogs();
  std::vector<Form*> modal = r.modal;
  for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
    if (std::find(r.modal.begin(), r.modal.end(), *it) != r.modal.end()) (*it)->Hide();
  }
  // Unloading under a running handler would destroy what it still uses.
  PostOutsideHandlers([] {
    UnloadEveryForm();
    EndProgram(0);
  });
}

void DestroyAllForms() {
  Registry& r = TheRegistry();
  UnloadEveryForm();
  // Release the lists before the objects so no destructor sees a half-torn registry.
  auto defaults = std::move(r.defaults);
  auto extra = std::move(r.extra);
  auto graveyard = std::move(r.graveyard);
  auto retired = std::move(r.retired);
  r = Registry{};
  platform::ClearEndRequest();
  detail::DropOutsideHandlerCalls();
  for (const std::function<void()>& destroy : retired) destroy();
  graveyard.clear();
  extra.clear();
  defaults.clear();
}

}  // namespace tk
