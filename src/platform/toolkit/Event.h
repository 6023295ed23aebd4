#pragma once

#include <functional>
#include <utility>

namespace tk {

// One event of a control, wired to one handler in the form's constructor:
//   cmdAceptar.Click = [this] { cmdAceptar_Click(); };
// By-reference arguments (KeyCode, KeyAscii, Cancel) let the handler change them.
template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class F>
  Event& operator=(F&& handler) {
    handler_ = std::forward<F>(handler);
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(handler_); }
  // The handler in force: what code that takes an event over keeps, to pass on to and to put back.
  const std::function<void(Args...)>& Handler() const { return handler_; }

  // The handler is copied first, so it may rewire or destroy its own event while it runs.
  void operator()(Args... args) const {
    if (!handler_) return;
    std::function<void(Args...)> handler = handler_;
    handler(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> handler_;
};

}  // namespace tk
