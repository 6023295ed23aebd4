#pragma once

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

}  // namespace tk::detail
