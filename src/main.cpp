// The process entry: everything happens in the start procedure on top of the program.
#include "app/modMainStart.h"

int main(int argc, char** argv) {
  return app::Main(argc, argv);
}
