#pragma once

#include <string>

// What the user's locale says about formats.
namespace platform {

// The user's short-date picture in the Qt date pattern language (for example "dd/MM/yyyy"),
// taken from the environment's locale (LC_ALL, LC_TIME, LANG); empty when none is known.
std::string UserShortDatePattern();

}  // namespace platform
