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
  std::string title = GetString("ERROR");
  if (Box()) {
    Box()(title, text);
  } else {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

}  // namespace ZipMessages
