// Request paths against the content store: whatever the path, the answer is a stored file (a page
// with its policy) or the store's failure, never anything else.
#include <cstdint>
#include <string>
#include <string_view>

#include "asset_handler.h"
#include "asset_path.h"
#include "fuzz_check.h"
#include "mercavo/settings.h"
#include "policy.h"

namespace {

using namespace mercavo::store;

// Built once and reused for every input, from the same store, fixed policy text and origin that
// the serve fuzzer's handler uses; the expected answers below are worked out against this one
// instance.
const AssetHandler& handler() {
  static const AssetHandler instance(embedded_store(),
                                     fixed_policy_text(configured_policy_sources()),
                                     std::string(mercavo::settings::kWindowOrigin));
  return instance;
}

// Searches the embedded entries in order for an exact key match. It returns nullptr when nothing
// matches, which the fuzzer takes to mean the store has no answer for the path.
const StoreEntry* stored(std::string_view key) {
  for (const auto& entry : embedded_store().entries) {
    if (entry.key == key)
      return &entry;
  }
  return nullptr;
}

// Returns the value of the first header whose name matches exactly, case included. It returns an
// empty string when the header is absent, so an absent header and an empty one look the same here.
std::string header(const AssetResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name)
      return value;
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  const std::string normalised = normalise_path(path);
  const StoreEntry* entry = nullptr;
  // Every candidate key must be absolute. Candidates are tried in order and the first one the
  // store holds becomes the expected entry; any later match is ignored.
  for (const auto& key : candidate_keys(normalised)) {
    FUZZ_CHECK(key.starts_with("/"));
    if (!entry)
      entry = stored(key);
  }
  // handle gets the raw path, not the normalised one. This also checks that the handler normalises
  // and picks candidates the same way as above.
  const AssetResponse response = handler().handle(path);
  // With no stored entry, the handler must answer 500 and name the normalised path in its body.
  if (!entry) {
    FUZZ_CHECK(response.status == 500);
    FUZZ_CHECK(response.body == "asset not found: " + normalised);
    return 0;
  }
  FUZZ_CHECK(response.status == 200);
  // A non-page must come back byte for byte as its decompressed entry, with no policy header.
  if (!entry->key.ends_with(".html")) {
    FUZZ_CHECK(response.body == decompress(*entry));
    FUZZ_CHECK(header(response, "Content-Security-Policy").empty());
    return 0;
  }
  // A page: its placeholders replaced by nonces, its policy the fixed one plus its own sources.
  FUZZ_CHECK(response.body.find(kScriptNoncePlaceholder) == std::string::npos);
  FUZZ_CHECK(response.body.find(kStyleNoncePlaceholder) == std::string::npos);
  // The policy header must already be in canonical form: parsing it and printing it again gives
  // the same text.
  const std::string policy = header(response, "Content-Security-Policy");
  FUZZ_CHECK(Policy::parse(policy).to_string() == policy);
  const Policy fixed = Policy::parse(fixed_policy_text(configured_policy_sources()));
  const Policy page = Policy::parse(policy);
  // For these four directives the page adds no sources of its own, so each must list exactly the
  // fixed policy's sources.
  for (const auto& name : {"default-src", "frame-ancestors", "object-src", "base-uri"}) {
    FUZZ_CHECK(page.sources(name) == fixed.sources(name));
  }
  return 0;
}
