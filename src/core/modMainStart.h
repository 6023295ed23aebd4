#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/LocaleInfo.h"

// The small routines the whole program shares; the process start is app/modMainStart.h.
namespace modMainStart {

// True in a background worker process, set at start; message boxes then end the process.
extern bool WorkerMode;
// True while colour normalisation is switched off for an archive whose pages the program has
// already improved; cleared by every opening and by any change of the setting by the user.
extern bool NormalColourSuspended;

// The guard around every message box: true right before the box, false right after it.
// While always-on-top is on, every loaded window leaves the always-on-top group for the box
// and is put back after it. In a worker process the first call ends the process at once.
void SetFormsTopmost(bool before);
// A message box of the toolkit (its style and buttons; "" titles it with the program's name)
// inside that guard. Returns the button pressed.
int ShowGuardedBox(const std::string& text, int style = 0 /* vbOKOnly */, const std::string& title = "");

// Whether a text converts to a 32-bit integer: blanks around, a sign, "." or "," as the decimal
// separator and an exponent are accepted; the value is rounded half to even. With
// `positiveOnly`, the rounded value must be 1 or more.
bool IsNumberValue(std::string_view value, bool positiveOnly);
// The whole number of a text that IsNumberValue accepts (rounded half to even); none otherwise.
std::optional<int32_t> NumberValue(std::string_view value, bool positiveOnly);
// Whether a text converts to a finite double by the same rules.
bool IsNumericValue(std::string_view value);
// The conversions behind those tests: the number, the 32-bit whole number and the 16-bit whole
// number a text converts to (rounded half to even), or nothing.
std::optional<double> NumberOf(std::string_view value);
std::optional<int32_t> WholeNumberOf(std::string_view value);
std::optional<int16_t> Integer16Of(std::string_view value);
// A number as files hold it: "." as the separator, at most 15 significant digits, no trailing
// zeros ("0.5", "12.5", "5").
std::string FileNumberText(double value);
// The whole number nearest to `value`, halves to the even one: the program's one rounding. A
// quotient of whole numbers below 2^31 passes through it exactly (its halves are exact, and
// nothing else comes near them).
double RoundHalfToEven(double value);
// The same tests of a value that is a number already.
bool IsNumberValue(double value, bool positiveOnly);
bool IsNumericValue(double value);
// Caps Lock toggled on and not held down at this moment.
bool IsCapsLockOn();

// The text when it has at most n characters, else its first n - 2 characters and "..".
// Characters are counted, not bytes.
std::string ShortenText(const std::string& text, int16_t n);
// The user's short-date pattern (Qt pattern language), followed by a blank and `t` when `t` is
// not empty; "yyyy-MM-dd" when the locale gives none.
std::string GetShortDateFormat(const std::string& t);
// The program clock's present local date as files hold it: "yyyy-MM-dd", with `withTime`
// "yyyy-MM-dd HH:mm:ss"; "" when the time cannot be converted.
std::string NowForFile(bool withTime);
// The program clock's present local time of day, "HH:mm:ss"; "" when it cannot be converted.
std::string TimeNowForFile();
// A date as files hold it, "yyyy-MM-dd" with an optional "HH:mm[:ss]"; none for any other text
// or a date that does not exist.
std::optional<platform::DateTimeParts> ParseFileDate(const std::string& text);
// The minute boundaries of the system clock (UTC) crossed from `start` to `now`, so 10:00:59 to
// 10:01:01 counts 1 and a clock put back counts 0.
int64_t MinutesOfRun(std::chrono::system_clock::time_point start, std::chrono::system_clock::time_point now);
// What this run has counted so far: its minutes (from SessionStart to the program clock's present
// time) and the Session counters. The close adds them to the stored statistics; the statistics
// window shows them beside those.
struct SessionCounts {
  int64_t minutes = 0;
  int64_t comicsOpened = 0, foldersOpened = 0, pdfsOpened = 0, comicsCreated = 0, imagesExtracted = 0,
          imagesPrinted = 0;
};
SessionCounts CurrentSessionCounts();
// Creates the folder and every missing folder above it; nothing when the path exists.
void MakeFolderPath(const std::string& path);
// The run's work folder TempFolder, made again when it is empty or gone (in the system temporary
// folder only); false when none can be had.
bool TempFolderReady();
// A name inside the run's work folder.
std::string InTempFolder(const std::string& name);
// The page composer's gap factor.
double GetHundredth();
// Switch colour normalisation off for an improved archive, and back on at the next opening;
// neither marks the setting changed, so the configuration file keeps the user's choice.
void SuspendNormalColour();
void RestoreNormalColour();
// The smaller (larger) of two numbers; the second when they are equal.
double MinDouble(double a, double b);
double MaxDouble(double a, double b);

}  // namespace modMainStart
