#pragma once

#include <string>

// The plain rules of the rename dialog: the names it makes and the characters a name may hold.
namespace manager {

// The counter of a renaming of all `files` files of a list: at least 1 digit below 10 files, 2
// below 100, 3 below 1000, else 4; padded with zeros, never cut (counter 10000 keeps 5 digits).
std::string CounterText(int counter, int files);
// The name followed by "." and the extension, or the name alone when there is no extension.
std::string WithExtension(const std::string& name, const std::string& extension);

// The nine characters a name may not hold (\ / * : " | < > ?), refused as keys.
bool IsForbiddenNameKey(int keyAscii);
// The text without the nine characters and without control characters (C0, DEL and C1), however
// it arrived: a name made of it stays inside its folder and on one line.
std::string NameCharactersOnly(const std::string& text);
// A name box edited from `before` to `after` (typed or pasted): the characters the edit brought
// in, without those NameCharactersOnly leaves out, between the unchanged rest, which keeps what it
// held (a name read from the disk may hold any of them). `caret` receives the character position
// just after what the edit brought in.
std::string FilterNameEdit(const std::string& before, const std::string& after, int& caret);

}  // namespace manager
