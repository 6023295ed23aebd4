#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The order in which sorted lists show texts: the user's language, ignoring letter case. Blanks
// and punctuation come before digits, digits before letters, accented letters beside their base
// letter. Texts are UTF-8.
namespace platform {

// < 0, 0 or > 0. Texts that differ only in case compare equal.
int CompareCollated(const std::string& a, const std::string& b);

// The positions of `texts` in collated order; texts that compare equal keep their order.
std::vector<size_t> CollatedOrder(const std::vector<std::string>& texts);

// The locale whose order is used, as a name such as "en_US" or "sv_SE"; "" is the user's own.
// The C locale has no order of its own and collates as English. Tests fix one, so their
// results do not depend on the machine.
void SetCollationLocale(const std::string& name);
// The name of the locale in use.
std::string CollationLocale();

// Fixes the collation locale for the lifetime of the object (tests).
class ScopedCollationLocale {
 public:
  explicit ScopedCollationLocale(const std::string& name) { SetCollationLocale(name); }
  ~ScopedCollationLocale() { SetCollationLocale(""); }
  ScopedCollationLocale(const ScopedCollationLocale&) = delete;
  ScopedCollationLocale& operator=(const ScopedCollationLocale&) = delete;
};

}  // namespace platform
