#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "language/LoadedWindows.h"
#include "language/TextCollection.h"

// `text` with each "%N" standing for values[N - 1], in one pass: a value is never read for marks,
// and a mark past the values stays as written.
std::string FillPlaces(std::string_view text, const std::vector<std::string>& values);

// The language catalogue: every text of the user interface, by key, in the selected language.
// There is no fallback language: a key the selected language lacks answers "*Error*".
class CLanguage {
 public:
  // Refreshes the toolkit's loaded windows unless another list is installed.
  CLanguage();

  // Nothing selected: every key answers "*Error*" until a language is selected.
  void Init();
  // Selects a language index and makes every loaded window re-read its captions. Selecting the
  // current index again does nothing. An index outside 0 to 8 is kept and leaves no texts.
  void SetLanguageSelected(int16_t a_iLanguage);
  int16_t GetLanguageSelected() const { return m_iLanguage_selected; }
  // The text of a key exactly as stored (edge blanks and CR LF included); keys compare without
  // regard to letter case; "*Error*" when the selected language lacks the key.
  std::string GetString(std::string_view a_sKey) const;
  // The text of a key with "%1", "%2"... standing for the values in order: each language puts them
  // where its grammar wants them.
  std::string GetFilledString(std::string_view a_sKey, std::initializer_list<std::string> values) const;
  // "*Error*": callers compare GetString's answer with it to tell a missing text.
  std::string GetNotFoundString() const;

  // Uploadlanguage of every loaded window, in loading order; a window that fails is passed over.
  void RefreshLoadedWindows();

  // The windows a change of language refreshes (not owned); nullptr: none.
  void SetLoadedWindows(language::ILoadedWindows* windows) { windows_ = windows; }

 private:
  void LoadLanguageTable();

  // A new object holds 0 until Init runs, so selecting English before Init does nothing.
  int16_t m_iLanguage_selected = 0;
  language::TextCollection texts_;
  language::ILoadedWindows* windows_;
};

// The program's one catalogue; the start calls Init and selects the first language.
extern CLanguage AppLanguage;
