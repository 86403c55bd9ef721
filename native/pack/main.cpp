// mercavo-pack PAGES_DIR OUTPUT_CPP: writes the content store tables for the built page set.
#include <fstream>
#include <iostream>

#include "generator.h"

namespace {

int pack(const char* pages_dir, const char* output_cpp) {
  const auto result = mercavo::pack::generate_store_source(pages_dir);
  if (!result) {
    std::cerr << "mercavo-pack: " << result.error().message << '\n';
    return 1;
  }
  // Write only when the text changed, so an unchanged page set does not rebuild the store.
  const auto& source = *result;
  {
    std::ifstream existing(output_cpp, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(existing)),
                              std::istreambuf_iterator<char>());
    if (existing && current == source)
      return 0;
  }
  std::ofstream out(output_cpp, std::ios::binary | std::ios::trunc);
  out << source;
  if (!out.good()) {
    std::cerr << "mercavo-pack: cannot write " << output_cpp << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mercavo-pack PAGES_DIR OUTPUT_CPP\n";
    return 2;
  }
  // A failing file system call may throw; the build step then fails with its message.
  try {
    return pack(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "mercavo-pack: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "mercavo-pack: failed\n";
  }
  return 1;
}
