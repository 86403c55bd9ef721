#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "page_response.h"
#include "policy.h"
#include "store_data.h"

namespace mercavo::store {

/// Placeholders the page build writes into documents; each occurrence gets its own nonce.
inline constexpr std::string_view kScriptNoncePlaceholder = "__MERCAVO_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__MERCAVO_STYLE_NONCE__";

/// The answer to one request of the private scheme (or of mercavo-serve).
using AssetResponse = PageResponse;

/// Answers request paths from the content store: resolution, decompression, per-page policy.
/// Stateless and immutable, so it can answer from any thread.
class AssetHandler {
 public:
  AssetHandler(const StoreData& data, std::string_view fixed_policy, std::string window_origin);

  /// `path` is the request path without query or fragment.
  AssetResponse handle(std::string_view path) const;

 private:
  const StoreEntry* find(std::string_view key) const;
  std::optional<std::string> page_policy(std::string_view key, std::string& document) const;
  AssetResponse failure(std::string body) const;

  const StoreData& data_;
  /// Parsed once: every page starts from a copy.
  Policy fixed_policy_;
  std::string window_origin_;
};

/// Decompresses one store entry; empty on corrupt data (which the build never produces).
std::string decompress(const StoreEntry& entry);

}  // namespace mercavo::store
