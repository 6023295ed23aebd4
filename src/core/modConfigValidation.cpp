#include "core/modConfigValidation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/CoreHooks.h"
#include "core/modConfigMigration.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "core/modShortcutKeys.h"

namespace modConfigValidation {
namespace {

// How a step checks its slots. Rules after Forced have a procedure of their own.
enum class Rule : uint8_t {
  Set,                  // the exact decimal text of a number low..high stays, else the default
  Whole,                // text that converts to a whole number stays, else the default
  PositiveWhole,        // a whole number from low (at least 1) to high (0: no limit) stays, else the default
  Counter,              // a positive whole number stays, above 1e9 it becomes "100000000", else the default
  IfEmpty,              // "" becomes the default
  Forced,               // always the default
  StartTime,            // cfg::kStartDateSlot: now
  SlideshowInterval,    // cfg::kSlideshowIntervalSlot, and PageShowTimes
  StartCounter,         // cfg::kStartCounterSlot: the counter rule on the descrambled number
  BookmarkPagesEarly,   // cfg::kBookmarkPageSlot to + 8: a non-empty text that is not a positive whole number becomes
                        // "1"
  MouseActions,         // the mouse slots, and MouseClickActions / MouseDblClickActions
  MusicStrip,           // cfg::kMusicStripSlot
  DoublePageShadow,     // cfg::kShadowSlot, by the first-start test
  Version,              // cfg::kVersionSlot stamped, cfg::kReminderCountSlot reset
  SharpeningMigration,  // cfg::kSharpeningSlot before its check
  CommonFont,           // cfg::kCustomFontSlot
  RandomNumber,         // slot 82
  LineJumpSize,         // cfg::kLineJumpSizeSlot
  Transition,           // cfg::kTransitionSlot
  Shortcuts,            // the shortcut rows, their migrations and the duplicate clean-up
};

// One step of the pass: slots first..last, one rule, its default and range.
struct Step {
  int16_t first;
  int16_t last;
  Rule rule;
  const char* fallback = "";
  int32_t low = 0;
  int32_t high = 0;
};

// The mouse slots in the pass's order, each with the entry of MouseClickActions or
// MouseDblClickActions it fills (button - 1 + 6 * side; buttons 1 left, 2 right, 4 middle, 5
// and 6 the extra buttons; side 0 the left half of the picture, 1 the right half).
struct MouseSlot {
  int16_t slot;
  int16_t button;
  int16_t side;
  bool doubleClick;
  const char* fallback;
  bool threeRefused;  // code 3 is refused for double clicks and the extra buttons
};

constexpr int32_t kCounterCap = 1000000000;
constexpr const char* kCappedCounter = "100000000";
constexpr int kMouseCodeLimit = 20;
constexpr int kRefusedMouseCode = 3;

constexpr Step Flag(int16_t slot, const char* fallback) {
  return {slot, slot, Rule::Set, fallback, 0, 1};
}
constexpr Step OneOf(int16_t slot, const char* fallback, int32_t low, int32_t high) {
  return {slot, slot, Rule::Set, fallback, low, high};
}
constexpr Step Positive(int16_t slot, const char* fallback, int32_t low, int32_t high) {
  return {slot, slot, Rule::PositiveWhole, fallback, low, high};
}
constexpr Step Counter(int16_t slot, const char* fallback) {
  return {slot, slot, Rule::Counter, fallback};
}
constexpr Step Own(int16_t slot, Rule rule) {
  return {slot, slot, rule};
}

// The order matters where a step reads what an earlier one left: the first-start test and the
// previous version are taken before any step runs; 53-61 and 288/289 are checked twice; the
// sharpening migration comes right before cfg::kSharpeningSlot's check; the shortcuts come last.
constexpr Step kSteps[] = {
    Own(209, Rule::StartTime),
    Own(8, Rule::SlideshowInterval),
    OneOf(6, "1", 0, 2),
    OneOf(7, "2", 0, 2),
    Flag(9, "1"),
    Own(10, Rule::StartCounter),
    Counter(11, "1"),
    Counter(63, "0"),
    Counter(66, "0"),
    Counter(83, "0"),
    Counter(288, "0"),
    Counter(289, "0"),
    OneOf(290, "0", 1, 2),
    OneOf(291, "1", 2, 2),
    Flag(292, "1"),
    Flag(293, "0"),
    Counter(85, "0"),
    {53, 61, Rule::BookmarkPagesEarly},
    Flag(95, "0"),
    Positive(97, "1", 1, 0),
    {22, 22, Rule::Whole, "0"},
    Flag(25, "1"),
    Flag(26, "0"),
    OneOf(27, "2", 0, 2),
    {28, 28, Rule::Forced, "201"},
    Flag(286, "0"),
    Flag(287, "1"),
    {288, 289, Rule::Whole, "0"},
    {29, 285, Rule::MouseActions},
    Flag(32, "1"),
    OneOf(33, "1", 1, 3),
    Flag(98, "1"),
    Flag(100, "0"),
    Flag(35, "1"),
    Flag(36, "1"),
    Flag(37, "0"),
    Flag(38, "0"),
    Own(62, Rule::MusicStrip),
    Flag(64, "1"),
    Flag(67, "1"),
    OneOf(68, "0", 0, 4),
    Flag(69, "0"),
    Positive(303, "200", 100, 900),
    Flag(70, "0"),
    OneOf(76, "1", 1, 4),
    {102, 102, Rule::Forced, "1"},
    Flag(104, "0"),
    OneOf(77, "1", 1, 2),
    Flag(78, "0"),
    Flag(79, "0"),
    Flag(91, "1"),
    Own(334, Rule::DoublePageShadow),
    OneOf(212, "5", 0, 10),
    OneOf(216, "7", 0, 10),
    Own(215, Rule::Version),
    Flag(213, "1"),
    OneOf(92, "1", 0, 2),
    OneOf(93, "1", 0, 2),
    OneOf(94, "1", 0, 2),
    Flag(81, "0"),
    Flag(86, "0"),
    Flag(217, "0"),
    Flag(218, "0"),
    OneOf(219, "2", 0, 2),
    // The system colours as the toolkit numbers them: button face, button face, window text.
    {221, 221, Rule::IfEmpty, "-2147483633"},
    {222, 222, Rule::IfEmpty, "-2147483633"},
    {223, 223, Rule::IfEmpty, "-2147483640"},
    Own(224, Rule::CommonFont),
    {229, 229, Rule::IfEmpty, "0"},
    Flag(230, "0"),
    Flag(294, "0"),
    Flag(295, "1"),
    Flag(296, "0"),
    Flag(298, "0"),
    Flag(299, "0"),
    Flag(300, "1"),
    Flag(231, "0"),
    {242, 242, Rule::Forced, "1"},
    Flag(243, "1"),
    Positive(244, "4", 1, 50),
    Flag(301, "1"),
    Positive(302, "5", 1, 50),
    Flag(304, "1"),
    Flag(305, "1"),
    Flag(245, "0"),
    Flag(247, "1"),
    Own(248, Rule::LineJumpSize),
    Flag(249, "1"),
    Flag(306, "0"),
    Flag(307, "0"),
    Flag(308, "0"),
    Flag(232, "1"),
    OneOf(316, "0", 1, 2),
    Positive(317, "6", 4, 16),
    Flag(319, "0"),
    OneOf(87, "2", 0, 3),
    OneOf(88, "1", 0, 3),
    Own(89, Rule::SharpeningMigration),
    OneOf(89, "5", 0, 10),
    Own(82, Rule::RandomNumber),
    Flag(74, "0"),
    Flag(75, "0"),
    Flag(24, "0"),
    Flag(80, "0"),
    OneOf(99, "0", 0, 6),
    OneOf(108, "0", 0, 3),
    OneOf(109, "0", 0, 2),
    Flag(110, "1"),
    {111, 112, Rule::Whole, "0"},
    {113, 114, Rule::PositiveWhole, "0", 1, 0},
    Positive(107, "7", 1, 10),
    Own(105, Rule::Transition),
    Flag(207, "0"),
    Flag(210, "0"),
    Flag(106, "0"),
    {53, 61, Rule::PositiveWhole, "1", 1, 9999},
    {115, 259, Rule::Shortcuts},
};

// Left half, then right half. Buttons: 1 left, 2 right, 4 middle, 5 and 6 the extra buttons.
constexpr MouseSlot kMouseSlots[] = {
    {29, 1, 0, false, "3", false},  {30, 4, 0, false, "1", false},  {31, 2, 0, false, "5", false},
    {39, 1, 0, true, "14", true},   {40, 4, 0, true, "8", true},    {41, 2, 0, true, "8", true},
    {272, 5, 0, false, "1", true},  {273, 6, 0, false, "2", true},  {274, 5, 0, true, "8", true},
    {275, 6, 0, true, "8", true},   {276, 1, 1, false, "3", false}, {277, 4, 1, false, "1", false},
    {278, 2, 1, false, "5", false}, {279, 1, 1, true, "14", true},  {280, 4, 1, true, "8", true},
    {281, 2, 1, true, "8", true},   {282, 5, 1, false, "1", true},  {283, 6, 1, false, "2", true},
    {284, 5, 1, true, "8", true},   {285, 6, 1, true, "8", true},
};

// What the pass takes before its first step.
struct PassState {
  const ValidationInputs& inputs;
  int32_t previousVersion;
  bool firstStart;  // cfg::kMinutesOfUseSlot was empty: a configuration used for the first time
};

bool IsExactNumberIn(const std::string& text, int32_t low, int32_t high) {
  for (int32_t value = low; value <= high; ++value) {
    if (text == std::to_string(value)) return true;
  }
  return false;
}

// The whole number a text converts to, when it lies in low..high (high 0: no upper limit).
std::optional<int32_t> WholeIn(const std::string& text, int32_t low, int32_t high) {
  std::optional<int32_t> value = modMainStart::WholeNumberOf(text);
  if (!value || *value < low || (high != 0 && *value > high)) return std::nullopt;
  return value;
}

// The counter rule on a plain number text: the replacement, or nothing when it stays.
std::optional<std::string> CounterReplacement(const std::string& text, const char* fallback) {
  std::optional<int32_t> value = WholeIn(text, 1, 0);
  if (!value) return fallback;
  if (*value > kCounterCap) return kCappedCounter;
  return std::nullopt;
}

// The rules that look at one slot's text alone.
void ApplySlotRule(const Step& step, std::string& text) {
  switch (step.rule) {
    case Rule::Set:
      if (!IsExactNumberIn(text, step.low, step.high)) text = step.fallback;
      return;
    case Rule::Whole:
      if (!modMainStart::WholeNumberOf(text)) text = step.fallback;
      return;
    case Rule::PositiveWhole:
      if (!WholeIn(text, step.low, step.high)) text = step.fallback;
      return;
    case Rule::Counter:
      if (std::optional<std::string> replacement = CounterReplacement(text, step.fallback)) text = *replacement;
      return;
    case Rule::IfEmpty:
      if (text.empty()) text = step.fallback;
      return;
    default:
      text = step.fallback;
      return;
  }
}

void ValidateSlideshowInterval(std::string& text) {
  std::optional<double> seconds = modMainStart::NumberOf(text);
  // Whole tenths, halves to even (the default rounding mode).
  int64_t tenths = 20;
  if (seconds && *seconds >= 0.1 && *seconds <= 999) tenths = static_cast<int64_t>(std::nearbyint(*seconds * 10));
  text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  // One interval for every page until a page list gives each page its own.
  modMainStart::PageShowTimes.assign(2, 0.0);
  modMainStart::PageShowTimes[1] = static_cast<double>(tenths) / 10;
}

void ValidateStartCounter(std::string& text) {
  std::string starts;
  if (!modPUC::TryDecodeString(text, starts)) starts.clear();
  if (std::optional<std::string> replacement = CounterReplacement(starts, "1"))
    text = modPUC::EncodeString(*replacement);
}

void ValidateMouseActions(ConfigStore& store) {
  for (const MouseSlot& mouse : kMouseSlots) {
    std::string& text = store.Slot(mouse.slot);
    std::optional<int32_t> code = WholeIn(text, 1, kMouseCodeLimit);
    if (!code || (mouse.threeRefused && *code == kRefusedMouseCode)) {
      text = mouse.fallback;
      code = modMainStart::WholeNumberOf(text);
    }
    auto& table = mouse.doubleClick ? modMainStart::MouseDblClickActions : modMainStart::MouseClickActions;
    table[static_cast<size_t>(mouse.button - 1 + 6 * mouse.side)] = static_cast<int16_t>(*code);
  }
}

void ValidateMusicStrip(std::string& text) {
  // "1" is no longer offered; the nearest choice is the strip hidden until a player event.
  if (text == "1") text = "2";
  if (text != "0" && text != "2" && text != "3") text = "0";
}

void ValidateDoublePageShadow(std::string& text, bool firstStart) {
  // A new configuration gets the shadow unless it says "0"; an older one keeps it only when "1".
  if (firstStart) {
    if (text != "0") text = "1";
  } else if (text != "1") {
    text = "0";
  }
}

void ValidateLineJumpSize(std::string& text) {
  std::optional<int32_t> percent = WholeIn(text, 1, 0);
  if (!percent) {
    text = "150";
    return;
  }
  // A number below 100 counts steps of 5 % above 100.
  if (*percent < 100) {
    *percent = *percent * 5 + 100;
    text = std::to_string(*percent);
  }
  if (*percent > 200 || *percent < 100) text = "130";
}

void ValidateTransition(std::string& text) {
  std::optional<int32_t> effect = modMainStart::WholeNumberOf(text);
  if (!effect) {
    text = "4";
  } else if (*effect < 0 || *effect > 18) {
    text = "0";
  }
}

void ApplyStep(ConfigStore& store, const Step& step, const PassState& pass) {
  std::string& first = store.Slot(step.first);
  switch (step.rule) {
    case Rule::StartTime:
      first = modMainStart::NowForFile(true);
      return;
    case Rule::SlideshowInterval:
      return ValidateSlideshowInterval(first);
    case Rule::StartCounter:
      return ValidateStartCounter(first);
    case Rule::BookmarkPagesEarly:
      for (int slot = step.first; slot <= step.last; ++slot) {
        std::string& page = store.Slot(slot);
        if (!page.empty() && !WholeIn(page, 1, 0)) page = "1";
      }
      return;
    case Rule::MouseActions:
      return ValidateMouseActions(store);
    case Rule::MusicStrip:
      return ValidateMusicStrip(first);
    case Rule::DoublePageShadow:
      return ValidateDoublePageShadow(first, pass.firstStart);
    case Rule::Version:
      return modConfigMigration::StampVersion(store);
    case Rule::SharpeningMigration:
      return modConfigMigration::MigrateSharpening(store, pass.previousVersion);
    case Rule::CommonFont:
      if (first.empty()) first = pass.inputs.commonFontName;
      return;
    case Rule::RandomNumber: {
      const double fraction = std::clamp(pass.inputs.randomFraction, 0.0, 1.0);
      first = std::to_string(static_cast<int32_t>(std::nearbyint(fraction * 1000)));
      return;
    }
    case Rule::LineJumpSize:
      return ValidateLineJumpSize(first);
    case Rule::Transition:
      return ValidateTransition(first);
    case Rule::Shortcuts:
      modShortcutKeys::ApplyShortcutDefaults(store, pass.previousVersion);
      modShortcutKeys::RemoveDuplicateShortcuts(store);
      return;
    default:
      for (int slot = step.first; slot <= step.last; ++slot) ApplySlotRule(step, store.Slot(slot));
      return;
  }
}

}  // namespace

ValidationInputs CurrentValidationInputs() {
  ValidationInputs inputs;
  inputs.commonFontName = core::CurrentCoreHooks().CommonFontName();
  try {
    std::random_device seed;
    std::mt19937 generator(seed());
    inputs.randomFraction = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
  } catch (...) {
    // Without a random source the run's number is 0; nothing reads it.
  }
  return inputs;
}

void ValidateConfig(ConfigStore& store, const ValidationInputs& inputs) {
  const PassState pass{inputs, modConfigMigration::PreviousVersion(store), store.Slot(cfg::kMinutesOfUseSlot).empty()};
  for (const Step& step : kSteps) ApplyStep(store, step, pass);
}

}  // namespace modConfigValidation
