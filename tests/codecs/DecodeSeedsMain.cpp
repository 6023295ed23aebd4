// Writes one small file per picture format into a folder: decode_seeds FOLDER (the fuzz seeds).
#include <fstream>
#include <iostream>

#include "PictureFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: decode_seeds FOLDER\n";
    return 2;
  }
  for (const auto& [name, bytes] : pictest::SeedFiles()) {
    if (bytes.empty()) continue;  // an encoder libheif lacks
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out << bytes;
    if (!out) return 1;
  }
  return 0;
}
