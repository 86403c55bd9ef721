// mercavo-pack PAGES_DIR OUTPUT_CPP: writes the content store tables for the built page set.
#include <fstream>
#include <iostream>

#include "generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mercavo-pack PAGES_DIR OUTPUT_CPP\n";
    return 2;
  }
  const auto result = mercavo::pack::generate_store_source(argv[1]);
  if (!result) {
    std::cerr << "mercavo-pack: " << result.error().message << '\n';
    return 1;
  }
  // Write only when the text changed, so an unchanged page set does not rebuild the store.
  const auto& source = *result;
  {
    std::ifstream existing(argv[2], std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(existing)),
                              std::istreambuf_iterator<char>());
    if (existing && current == source)
      return 0;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << source;
  if (!out.good()) {
    std::cerr << "mercavo-pack: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
