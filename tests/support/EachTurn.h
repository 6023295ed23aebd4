#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/toolkit/EventLoop.h"

namespace pmtest {

// Runs `turn` at each turn of events from now on while the object lives, as a handler would.
class EachTurn {
 public:
  explicit EachTurn(std::function<void()> turn) : state_(std::make_shared<State>()) {
    state_->turn = std::move(turn);
    Post(state_);
  }
  ~EachTurn() { state_->on = false; }
  EachTurn(const EachTurn&) = delete;
  EachTurn& operator=(const EachTurn&) = delete;

 private:
  struct State {
    std::function<void()> turn;
    bool on = true;
  };
  static void Post(const std::shared_ptr<State>& state) {
    tk::PostDeferred([state] {
      if (!state->on) return;
      state->turn();
      Post(state);
    });
  }
  std::shared_ptr<State> state_;
};

}  // namespace pmtest
