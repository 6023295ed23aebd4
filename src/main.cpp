// The process entry: everything happens in the start procedure of the application core.
#include "core/modMainStart.h"

int main(int argc, char** argv) { return modMainStart::Main(argc, argv); }
