/*
 * Compares and sorts texts by the rules of a language through one shared QCollator. It is built on
 * first use from the requested locale and kept until another locale is set, and single comparisons
 * and whole sorts both go through it, so they follow the same settings.
 */
#include "platform/Collation.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <memory>
#include <numeric>

namespace platform {
namespace {

std::string requestedLocale;
std::unique_ptr<QCollator> collator;

QLocale EffectiveLocale() {
  QLocale locale = requestedLocale.empty() ? QLocale::system() : QLocale(QString::fromStdString(requestedLocale));
  // Qt compares code points in the C locale (digits after "_" would not hold), so it takes the
  // root order of English instead.
  if (locale.language() == QLocale::C) return QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

QCollator& Collator() {
  if (!collator) {
    collator = std::make_unique<QCollator>(EffectiveLocale());
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    collator->setIgnorePunctuation(false);
  }
  return *collator;
}

}  // namespace

int CompareCollated(const std::string& a, const std::string& b) {
  return Collator().compare(QString::fromStdString(a), QString::fromStdString(b));
}

std::vector<size_t> CollatedOrder(const std::vector<std::string>& texts) {
  // A sort key is made once per text, so the many comparisons of the sort need no fresh conversion
  // from UTF-8. Only positions are moved; for "b", "a" the result is 1, 0.
  QCollator& c = Collator();
  std::vector<QCollatorSortKey> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) keys.push_back(c.sortKey(QString::fromStdString(text)));
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](size_t x, size_t y) { return keys[x].compare(keys[y]) < 0; });
  return order;
}

void SetCollationLocale(const std::string& name) {
  requestedLocale = name;
  // Dropping the collator makes the next call build one for the new name.
  collator.reset();
}

std::string CollationLocale() {
  return Collator().locale().name().toStdString();
}

}  // namespace platform
