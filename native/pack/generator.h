#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace mercavo::pack {

/// A generated C++ source, or the reason it could not be made.
struct GenerateError {
  std::string message;
};
using GenerateResult = std::variant<std::string, GenerateError>;

/// Reads every file under `root` and writes the C++ source of the store tables: the sorted
/// path → Brotli bytes map, one hash per script file, and the inline-script hashes of each page
/// document. The same input always gives the same bytes.
GenerateResult generate_store_source(const std::filesystem::path& root);

}  // namespace mercavo::pack
