#pragma once

#include <functional>
#include <string>

// A named pipe that nobody writes to, where a document is expected: a reader that opens it as it
// opens a file waits for a writer for ever.
namespace pmtest {

// Makes the pipe at `path`; false when it cannot be made.
bool MakeNamedPipe(const std::string& path);

// Runs `call` on a thread of its own and waits for it to return, with a deadline a loaded machine
// meets. A call still waiting then is set free by writers that come and go, so the test ends
// either way; the answer is whether it returned by itself.
bool ReturnsWithoutAWriter(const std::string& pipe, const std::function<void()>& call);

}  // namespace pmtest
