/*
 * Resolves a request path to a stored asset and builds its answer. handle() normalises the path,
 * tries each candidate key through find() and decompresses the first hit, then chooses its content
 * type. HTML documents also get their nonce placeholders replaced and a Content-Security-Policy
 * from page_policy(), which starts from a copy of the fixed policy and adds nonces and script
 * hashes. An unresolved path or a failed nonce becomes failure(), a 500 plain-text answer that
 * allows the window origin for CORS.
 */
#include "asset_handler.h"

#include <brotli/decode.h>

#include <algorithm>
#include <optional>

#include "asset_path.h"
#include "content_type.h"
#include "nonce.h"

namespace mercavo::store {
namespace {

// Replaces every occurrence of `placeholder` with a fresh nonce; returns the policy sources, or
// nothing if the entropy source failed.
std::optional<std::vector<std::string>> replace_nonces(std::string& document,
                                                       std::string_view placeholder) {
  // Scanning resumes after each inserted nonce, so a nonce is never searched again; a document
  // with no placeholder yields an empty list, not nothing.
  std::vector<std::string> sources;
  size_t at = 0;
  while ((at = document.find(placeholder, at)) != std::string::npos) {
    auto nonce = random_nonce();
    if (!nonce)
      return std::nullopt;
    document.replace(at, placeholder.size(), *nonce);
    at += nonce->size();
    // Each nonce also becomes a policy source of the form 'nonce-<digits>'.
    sources.push_back("'nonce-" + *nonce + "'");
  }
  return sources;
}

void add_all(Policy& policy, std::string_view directive, const auto& sources) {
  for (const auto& source : sources)
    policy.add_source(directive, source);
}

}  // namespace

std::string decompress(const StoreEntry& entry) {
  // The buffer is sized to the recorded plain size; a decode that yields any other length counts
  // as corrupt and gives an empty string.
  std::string out(entry.size, '\0');
  size_t decoded = out.size();
  const auto result = BrotliDecoderDecompress(entry.compressed.size(), entry.compressed.data(),
                                              &decoded, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size)
    return {};
  return out;
}

// data_ is held by reference, so the StoreData must outlive the handler.
AssetHandler::AssetHandler(const StoreData& data, std::string_view fixed_policy,
                           std::string window_origin)
    : data_(data),
      fixed_policy_(Policy::parse(fixed_policy)),
      window_origin_(std::move(window_origin)) {}

const StoreEntry* AssetHandler::find(std::string_view key) const {
  // This is a binary search, so data_.entries must be sorted by key in ascending order, or lookups
  // miss.
  const auto it =
      std::lower_bound(data_.entries.begin(), data_.entries.end(), key,
                       [](const StoreEntry& e, std::string_view k) { return e.key < k; });
  return it != data_.entries.end() && it->key == key ? &*it : nullptr;
}

std::optional<std::string> AssetHandler::page_policy(std::string_view key,
                                                     std::string& document) const {
  Policy policy = fixed_policy_;

  // Both placeholder kinds are replaced before the failure check, so the document may already hold
  // script nonces when style nonces fail; handle() then discards it.
  const auto script_nonces = replace_nonces(document, kScriptNoncePlaceholder);
  const auto style_nonces = replace_nonces(document, kStyleNoncePlaceholder);
  if (!script_nonces || !style_nonces)
    return std::nullopt;
  std::span<const std::string_view> page_hashes;
  const auto& pages = data_.page_script_hashes;
  const auto page =
      std::lower_bound(pages.begin(), pages.end(), key,
                       [](const PageScriptHashes& p, std::string_view k) { return p.key < k; });
  if (page != pages.end() && page->key == key)
    page_hashes = page->hashes;
  // 'self' and the extra sources are added only when the page has some script nonce or hash, so a
  // page with none keeps script-src exactly as the fixed policy parsed it.
  if (!script_nonces->empty() || !data_.global_script_hashes.empty() || !page_hashes.empty()) {
    policy.add_source_once("script-src", "'self'");
    add_all(policy, "script-src", *script_nonces);
    add_all(policy, "script-src", data_.global_script_hashes);
    add_all(policy, "script-src", page_hashes);
  }

  if (!style_nonces->empty()) {
    policy.add_source_once("style-src", "'self'");
    add_all(policy, "style-src", *style_nonces);
  }
  return policy.to_string();
}

AssetResponse AssetHandler::failure(std::string body) const {
  return {.status = 500,
          .content_type = "text/plain",
          .headers = {{"Access-Control-Allow-Origin", window_origin_}},
          .body = std::move(body)};
}

AssetResponse AssetHandler::handle(std::string_view path) const {
  const std::string normalised = normalise_path(path);
  const StoreEntry* entry = nullptr;
  // Candidates are tried in order and the first hit wins.
  for (const auto& key : candidate_keys(normalised)) {
    if ((entry = find(key)))
      break;
  }
  if (!entry)
    return failure("asset not found: " + normalised);

  AssetResponse response;
  response.body = decompress(*entry);
  // Sniffing reads the decompressed body; an empty body from corrupt data falls back to the key's
  // extension.
  response.content_type = std::string(content_type_for(
      entry->key, {reinterpret_cast<const uint8_t*>(response.body.data()), response.body.size()}));
  if (entry->key.ends_with(".html")) {
    auto policy = page_policy(entry->key, response.body);
    // Without its nonces a page would run without its scripts and styles: refuse it instead.
    if (!policy)
      return failure("nonce generation failed");
    response.headers.emplace_back("Content-Security-Policy", std::move(*policy));
  }
  return response;
}

}  // namespace mercavo::store
