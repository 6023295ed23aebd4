/*
 * Registers control arrays with their parent's form and prepares new elements: index first, then
 * the model's properties, then a peer if the form has one.
 */
#include "platform/toolkit/ControlArray.h"

#include "platform/toolkit/Backend.h"
#include "platform/toolkit/Form.h"

namespace tk {

MissingElement::MissingElement(const std::string& array, int index)
    : std::out_of_range("Control array element '" + array + "(" + std::to_string(index) + ")' doesn't exist") {}

ControlArrayBase::ControlArrayBase(Control* parent, std::string name) : parent_(parent), name_(std::move(name)) {
  if (parent_->ParentForm() != nullptr) parent_->ParentForm()->AddArray(this);
}

ControlArrayBase::~ControlArrayBase() {
  // Reads parent_ again, so the parent must outlive the array.
  if (parent_->ParentForm() != nullptr) parent_->ParentForm()->RemoveArray(this);
}

void ControlArrayBase::Adopt(Control& element, int index, const Control* model) {
  element.SetIndex(index);
  // Without a model the element keeps its constructor's defaults and gets no peer here.
  if (model == nullptr) return;
  element.CopyPropertiesFrom(*model);
  // An element made while its form is shown gets its window at once.
  Form* form = element.ParentForm();
  if (form != nullptr && form->GetPeer() != nullptr) {
    if (auto* backend = detail::ActiveBackend()) backend->CreatePeer(element);
  }
}

bool ControlArrayBase::IsBusy(const Control& element) {
  // busy_ counts nested events too, so the element is free only when the outermost has returned.
  return element.busy_ > 0;
}

}  // namespace tk
