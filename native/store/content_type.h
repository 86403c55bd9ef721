#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace mercavo::store {

/// Content type of a store file: by the key's extension for text kinds, by the bytes' own
/// signature for PNG, WebP and WOFF2 (which covers the extension-less "/icon" and
/// "/opengraph-image").
std::string_view content_type_for(std::string_view key, std::span<const uint8_t> bytes);

}  // namespace mercavo::store
