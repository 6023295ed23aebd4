#pragma once

#include <cstdint>
#include <string>

// Where the running copies of the program find each other: one private folder per user,
// "<runtime folder>/pelmorad", holding a listening socket per copy ("<id>.sock") and the file
// that names the copy receiving paths from later ones ("ActiveWindow").
namespace platform {

// A copy of the program as the others know it: its process id. 0 names none.
using InstanceId = int32_t;

InstanceId OwnInstanceId();

// The folder, made with mode 0700 when missing; "" when it is anything but a real folder of
// this user closed to everyone else: the copies then do not meet and each runs alone.
std::string InstanceFolder();

// "<folder>/ActiveWindow"; "" without a folder.
std::string ReceiverFilePath();
// The file's text; "" when it is missing, unreadable or longer than any id.
std::string ReadReceiverFile();
// Replaces the file whole (a reader sees the old text or the new one), mode 0600.
bool WriteReceiverFile(const std::string& text);
bool RemoveReceiverFile();

}  // namespace platform
