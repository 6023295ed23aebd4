#pragma once

#include <string>

// The program's web links: the connection test, opening a web address, file or folder with the
// desktop's opener, and the home and donation pages in the form for the selected language. The
// addresses are stored scrambled (modPUC) and decoded at each use. No routine lets an error out.
namespace modWeb {

// Whether the desktop reports the internet as reachable: false when it reports no connection or
// only a local or site network; `assumeWhenUnknown` when it cannot tell.
bool IsInternetConnected(bool assumeWhenUnknown);

// Starts the desktop's opener (xdg-open) on the target, detached, and returns at once. Only
// targets that IsTargetToOpen admits are handed over; anything else is dropped silently. Without
// xdg-open on the PATH the user is told once per run which package brings it.
void OpenWithShell(const std::string& target);

// An absolute http:, https:, mailto: or file: address, or an absolute path that exists; never a
// text the opener could take for an option or a name in its working folder ("ERROR", "-x").
bool IsTargetToOpen(const std::string& target);

// The home page in the form for the selected language.
void OpenHomeWebPage();
// The donation page's address in the form for the selected language; "" when it cannot be had.
std::string GetLinkWebAddress();
// The download page of new versions in the form for the selected language.
std::string DownloadWebAddress();
// Opens the address GetLinkWebAddress gives.
void OpenLinkWebPage();

// The home page's default form, whatever the language (the about window shows it).
std::string DefaultHomeWebAddress();
// The author's mail address.
std::string AuthorMailAddress();

}  // namespace modWeb
