/*
 * Routes texts and errors through two replaceable functions kept for the whole process. HeldErrors
 * swaps the error function for one that stores, so nested holders must end in reverse order.
 */
#include "containers/ZipMessages.h"

#include <cstdio>
#include <utility>

namespace ZipMessages {
namespace {

TextSource& Source() {
  static TextSource source;
  return source;
}

ErrorBox& Box() {
  static ErrorBox box;
  return box;
}

void Tell(const std::string& title, const std::string& text) {
  if (Box()) {
    Box()(title, text);
  } else {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

}  // namespace

void SetTextSource(TextSource source) {
  Source() = std::move(source);
}
void SetErrorBox(ErrorBox box) {
  Box() = std::move(box);
}

std::string GetString(const std::string& key) {
  return Source() ? Source()(key) : key;
}

void ShowError(const std::string& text) {
  Tell(GetString("ERROR"), text);
}

HeldErrors::HeldErrors() : saved_(std::move(Box())) {
  // The function keeps this object's address, which is why the class cannot be copied.
  Box() = [this](const std::string& title, const std::string& text) { held_.emplace_back(title, text); };
}

HeldErrors::~HeldErrors() {
  Restore();
}

void HeldErrors::Restore() {
  // Keeps the destructor from installing the emptied saved_ after Show has put the box back.
  if (restored_) return;
  restored_ = true;
  Box() = std::move(saved_);
}

void HeldErrors::Show() {
  // First, or Tell would store the errors again.
  Restore();
  for (const auto& [title, text] : std::exchange(held_, {})) Tell(title, text);
}

}  // namespace ZipMessages
