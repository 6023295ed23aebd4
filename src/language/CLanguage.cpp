#include "language/CLanguage.h"

#include <cassert>

#include "language/LanguageTables.h"
#include "language/ToolkitLoadedWindows.h"

namespace {

constexpr std::string_view kNotFound = "*Error*";

}  // namespace

CLanguage AppLanguage;

CLanguage::CLanguage() : windows_(&language::ProgramWindows()) {}

void CLanguage::Init() {
  m_iLanguage_selected = language::kNoLanguage;
}

void CLanguage::SetLanguageSelected(int16_t a_iLanguage) {
  if (a_iLanguage == m_iLanguage_selected) return;
  m_iLanguage_selected = a_iLanguage;
  LoadLanguageTable();
  RefreshLoadedWindows();
}

std::string CLanguage::GetString(std::string_view a_sKey) const {
  try {
    if (auto text = texts_.Find(a_sKey)) return std::string(*text);
  } catch (...) {
    // A lookup that fails for any reason reads as a missing text.
  }
  return std::string(kNotFound);
}

std::string FillPlaces(std::string_view text, const std::vector<std::string>& values) {
  std::string filled;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at + 1;
    size_t number = 0;
    if (text[at] == '%') {
      while (end < text.size() && text[end] >= '0' && text[end] <= '9' && number <= values.size()) {
        number = number * 10 + static_cast<size_t>(text[end++] - '0');
      }
    }
    if (number >= 1 && number <= values.size()) {
      filled += values[number - 1];
    } else {
      filled.append(text, at, end - at);
    }
    at = end;
  }
  return filled;
}

std::string CLanguage::GetFilledString(std::string_view a_sKey, std::initializer_list<std::string> values) const {
  return FillPlaces(GetString(a_sKey), std::vector<std::string>(values));
}

std::string CLanguage::GetNotFoundString() const {
  return std::string(kNotFound);
}

void CLanguage::LoadLanguageTable() {
  texts_.Clear();
  try {
    for (const language::LanguageRow& row : language::TableOf(m_iLanguage_selected)) {
      [[maybe_unused]] bool added = texts_.Insert(row.key, row.text);
      assert(added && "a language table holds a key twice");
    }
  } catch (...) {
    // Out of memory half-way: the rows added so far stay, the others answer "*Error*".
  }
}

void CLanguage::RefreshLoadedWindows() {
  if (windows_ == nullptr) return;
  // Windows loaded while the refresh runs are not visited; positions that no longer name a
  // window, windows without Uploadlanguage and failed refreshes are passed over.
  const int count = windows_->Count();
  for (int position = 0; position < count; ++position) {
    try {
      windows_->CallUploadlanguage(position);
    } catch (...) {
    }
  }
}
