#pragma once

#include <filesystem>
#include <string>

#include "expected.h"

namespace mercavo::pack {

/// Reads every file under `root` and writes the C++ source of the store tables: the sorted
/// path → Brotli bytes map, one hash per script file, and the inline-script hashes of each page
/// document. The same input always gives the same bytes.
Expected<std::string> generate_store_source(const std::filesystem::path& root);

}  // namespace mercavo::pack
