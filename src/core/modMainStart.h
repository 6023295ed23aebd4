#pragma once

// Process start: hands over from main() to the program.
namespace modMainStart {

// Runs the program with the process's command line and returns its exit code.
int Main(int argc, char** argv);

}  // namespace modMainStart
