#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/modArchiveNames.h"

namespace tk {
class ListBox;
}

// What every archive lister does with the entries it reads: picks the info and presentation
// entries, keeps the pages in archive order (one per place: FirstOfEachPlace), asks for the password
// once at the first encrypted page, notes nested archives, and at the end fills the page list or
// tells that there is no page.
namespace containers {

struct ListedEntry {
  std::string name;  // UTF-8, as the archive stores it
  bool encrypted = false;
  bool directory = false;
  uint64_t size = 0;  // 0 when not known
};

class PageListing {
 public:
  // `infoEntry` and `presentationEntry` are cleared by nobody here: they are the caller's.
  PageListing(const std::string& archivePath, bool askPassword, bool wantInfo, std::string& infoEntry,
              std::string& presentationEntry);

  // Takes one entry; false when the user gave up at the password question.
  bool Take(const ListedEntry& entry);
  // The password was already asked (or set) in this listing: no page asks again.
  void PasswordAlreadyAsked() { passwordAsked_ = true; }

  size_t PageCount() const { return pages_.size(); }
  bool ArchiveInside() const { return archiveInside_; }
  // Replaces the list's items with the pages, each after `prefix`.
  void FillList(tk::ListBox& list, const std::string& prefix = "") const;
  // The box that says no page was found (the nested-archive variant when one was seen).
  void ShowNoPages() const;

 private:
  bool Classify(const ListedEntry& entry, std::string& extension);

  std::string archivePath_;
  bool askPassword_;
  bool wantInfo_;
  std::string& infoEntry_;
  std::string& presentationEntry_;
  bool fileInfoSeen_ = false;
  bool comicInfoSeen_ = false;
  bool passwordAsked_ = false;
  bool archiveInside_ = false;
  std::vector<std::string> pages_;
  modArchiveNames::FirstOfEachPlace places_;
};

}  // namespace containers
