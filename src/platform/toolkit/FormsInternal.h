#pragma once

#include <functional>

#include "platform/toolkit/Form.h"

// Bookkeeping shared by Form and the forms registry; not for the program's code.
namespace tk::detail {

void RegisterLoaded(Form* form);
void UnregisterLoaded(Form* form);
// Visible forms in the order they were last activated; the active one is the last.
void FormShown(Form* form);
void FormHidden(Form* form);
void SetActiveForm(Form* form);
// A fresh form that has unloaded: its object is destroyed once no handler is running.
void Bury(Form* form);
// Runs `destroy` once no handler is running, at once when none is: what a window had on the
// screen, whose own event may be under a running handler.
void DestroyAfterHandlers(std::function<void()> destroy);
// Destroys what waited for the handlers to return, when none runs.
void CollectDeadForms();
void PushModal(Form* form);
// A modal window over it keeps this form from becoming active.
bool IsBlockedByModal(const Form* form);
void PopModal(Form* form);
// The form object is going away: forget it everywhere without raising anything.
void FormDestroyed(Form* form);
int RunningHandlers();
void EnterHandler();
void LeaveHandler();
// The calls posted with PostOutsideHandlers get their turn at the loop's next pass; dropped at the
// end of the program or of a test (EventLoop.cpp).
void ArmOutsideHandlerCalls();
void DropOutsideHandlerCalls();

}  // namespace tk::detail
