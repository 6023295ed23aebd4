/*
 * Decodes the program's stored addresses and hands web addresses, files and folders to the
 * desktop's opener. The page routines pick one of two constants by the selected language and
 * decode it through modPUC. What is to be opened goes through OpenWithShell, which asks
 * IsTargetToOpen first and then looks for the opener on the PATH. The only state kept between
 * calls is the flag in modMainStart that the missing opener has been reported.
 */
#include "core/modWeb.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <string_view>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modPUC.h"
#include "language/CLanguage.h"
#include "language/LanguageTables.h"
#include "platform/ProcessRunner.h"
#include "platform/net/Network.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/Dialogs.h"

namespace modWeb {
namespace {

// EncodeString of the plain-web addresses on the program's site; the secure switch makes them
// https when decoded.
constexpr const char* kHomePage = "230414149312339113094390141304270167334324120266441141310336111250375080";
constexpr const char* kSpanishHomePage =
    "230414149312339113094390141304270167334324120266441141310336111250375080290510113";
constexpr const char* kDonationPage =
    "230414149312339113094390141304270167334324120266441141310336111250375080288498176194381123158444171350324";
constexpr const char* kSpanishDonationPage =
    "230414149312339113094390141304270167334324120266441141310336111250375080290510113200366132260474101340348120260";
constexpr const char* kDownloadPage =
    "230414149312339113094390141304270167334324120266441141310336111250375080288498185220357133260432101340348120260";
constexpr const char* kSpanishDownloadPage =
    "230414149312339113094390141304270167334324120266441141310336111250375080290510113200336137264423169338291126136411"
    "160328522";
constexpr const char* kAuthorMail = "244408151290489130224336130284465169326300057266441147";

constexpr const char* kOpenerMissing =
    "Pelmorad cannot open web pages, files or folders because the program xdg-open was not found.\n\n"
    "Install the Debian package xdg-utils to open them.";

bool IsSpanish() {
  return AppLanguage.GetLanguageSelected() == language::kSpanish;
}

// The length test must come first, because std::equal reads as many characters from the text as
// the prefix has. The casts keep bytes from 0x80 up from reaching tolower as negative numbers,
// which it does not accept.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool HasControlCharacter(std::string_view text) {
  // Without the cast, the bytes of accented letters in UTF-8 paths could be negative and count as
  // below 0x20.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Scheme and what must follow it for an address to be absolute.
struct Scheme {
  std::string_view prefix;
  size_t minimumRest;
};
// No prefix here begins another, so at most one entry matches and their order does not matter.
constexpr Scheme kSchemes[] = {{"http://", 1}, {"https://", 1}, {"mailto:", 1}, {"file:///", 0}};

void TellOpenerMissing() {
  if (modMainStart::OpenerMissingTold) return;
  // Set before the box is shown, so a further call made while it is still open does not bring up a
  // second one.
  modMainStart::OpenerMissingTold = true;
  modMainStart::ShowGuardedBox(kOpenerMissing, tk::vbExclamation, "Pelmorad");
}

}  // namespace

bool IsInternetConnected(bool assumeWhenUnknown) {
  try {
    const std::optional<platform::NetworkReachability> state = platform::ReadNetworkReachability();
    // No answer at all and the answer Unknown are treated alike.
    if (!state || *state == platform::NetworkReachability::Unknown) return assumeWhenUnknown;
    return *state == platform::NetworkReachability::Online;
  } catch (const std::exception&) {
    return assumeWhenUnknown;
  }
}

bool IsTargetToOpen(const std::string& target) {
  if (target.empty() || HasControlCharacter(target)) return false;
  for (const Scheme& scheme : kSchemes) {
    if (StartsWithNoCase(target, scheme.prefix))
      return target.size() >= scheme.prefix.size() + scheme.minimumRest &&
             target.find_first_of(" \t") == std::string::npos;
  }
  std::error_code error;
  // The empty text was refused above, so front() has a character to read. With the error code, a
  // path that cannot be examined counts as not existing instead of throwing.
  return target.front() == '/' && std::filesystem::exists(target, error);
}

void OpenWithShell(const std::string& target) {
  try {
    if (!IsTargetToOpen(target)) return;
    const std::string opener = platform::FindProgramInPath("xdg-open");
    if (opener.empty()) {
      TellOpenerMissing();
      return;
    }
    // The target is one element of the argument list, so a path with spaces stays whole without
    // quoting.
    platform::CurrentProcessRunner().StartDetached({opener, {target}});
  } catch (const std::exception&) {
  }
}

void OpenHomeWebPage() {
  try {
    OpenWithShell(modPUC::DecodeString(IsSpanish() ? kSpanishHomePage : kHomePage, true));
  } catch (const std::exception&) {
  }
}

std::string GetLinkWebAddress() {
  try {
    return modPUC::DecodeString(IsSpanish() ? kSpanishDonationPage : kDonationPage, true);
  } catch (const std::exception&) {
    return "";
  }
}

std::string DownloadWebAddress() {
  return modPUC::DecodeString(IsSpanish() ? kSpanishDownloadPage : kDownloadPage, true);
}

void OpenLinkWebPage() {
  // If decoding failed the address is "", which IsTargetToOpen refuses, so nothing is opened.
  OpenWithShell(GetLinkWebAddress());
}

std::string DefaultHomeWebAddress() {
  return modPUC::DecodeString(kHomePage, true);
}

std::string AuthorMailAddress() {
  // The https switch is off because this is no web address.
  return modPUC::DecodeString(kAuthorMail, false);
}

}  // namespace modWeb
