#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/Control.h"

namespace tk {

class Form;

// An index that names no element of a control array: a programming error. Handlers that run into
// one end at the event boundary, which reports it.
class MissingElement : public std::out_of_range {
 public:
  MissingElement(const std::string& array, int index);
};

// What a form needs of its control arrays: dropping the elements made at run time when it unloads.
class ControlArrayBase {
 public:
  ControlArrayBase(Control* parent, std::string name);
  virtual ~ControlArrayBase();
  ControlArrayBase(const ControlArrayBase&) = delete;
  ControlArrayBase& operator=(const ControlArrayBase&) = delete;
  virtual void UnloadRuntimeElements() = 0;
  const std::string& Name() const { return name_; }

 protected:
  static void Adopt(Control& element, int index, const Control* model);
  static bool IsBusy(const Control& element);
  Control* parent_;
  std::string name_;
};

// An indexed group of controls ("control array"). The elements made with the form exist from the start;
// Load(i) makes element i from the lowest element's properties, invisible, and Unload(i) destroys it.
// Events carry the index: wire them once with Wire, which is applied to every element.
template <class T>
class ControlArray : public ControlArrayBase {
 public:
  // Elements 0..designCount-1 exist at design time.
  ControlArray(Control* parent, std::string name, int designCount = 1) : ControlArrayBase(parent, std::move(name)) {
    for (int i = 0; i < designCount; ++i) Make(i, nullptr, true);
  }

  // The element of an index; MissingElement when there is none, so that no other element is
  // touched in its place.
  T& operator[](int index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw MissingElement(name_, index);
    return *it->second.element;
  }
  bool Exists(int index) const { return elements_.count(index) != 0; }
  int Count() const { return static_cast<int>(elements_.size()); }
  int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
  int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
  std::vector<int> Indexes() const {
    std::vector<int> out;
    for (const auto& [index, slot] : elements_) out.push_back(index);
    return out;
  }

  // Makes element index; false when it exists already.
  bool Load(int index) {
    DropRetired();
    if (elements_.empty() || Exists(index)) return false;
    Make(index, elements_.begin()->second.element.get(), false);
    return true;
  }
  // Destroys an element made at run time; false for design-time elements, missing ones, or an
  // element whose own event is running.
  bool Unload(int index) {
    DropRetired();
    auto it = elements_.find(index);
    if (it == elements_.end() || it->second.designTime || IsBusy(*it->second.element)) return false;
    elements_.erase(it);
    return true;
  }
  void UnloadRuntimeElements() override {
    DropRetired();
    for (auto it = elements_.begin(); it != elements_.end();) {
      if (it->second.designTime) {
        ++it;
        continue;
      }
      // The form may unload from the element's own event: that element goes once the event returns.
      if (IsBusy(*it->second.element)) retired_.push_back(std::move(it->second.element));
      it = elements_.erase(it);
    }
  }

  // Wires the events of every element, now and when elements are made: (element, index).
  void Wire(std::function<void(T&, int)> wiring) {
    wiring_ = std::move(wiring);
    for (auto& [index, slot] : elements_) wiring_(*slot.element, index);
  }

 private:
  struct Slot {
    std::unique_ptr<T> element;
    bool designTime;
  };

  void Make(int index, const Control* model, bool designTime) {
    auto element = std::make_unique<T>(parent_, name_);
    Adopt(*element, index, model);
    if (wiring_) wiring_(*element, index);
    elements_[index] = Slot{std::move(element), designTime};
  }

  void DropRetired() {
    std::erase_if(retired_, [](const auto& element) { return !IsBusy(*element); });
  }

  std::map<int, Slot> elements_;
  std::vector<std::unique_ptr<T>> retired_;  // unloaded while their own event ran
  std::function<void(T&, int)> wiring_;
};

}  // namespace tk
