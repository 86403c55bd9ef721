#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mercavo::store {

/// A content-security policy as an ordered list of directives, each with its ordered sources.
class Policy {
 public:
  /// Splits "name src src; name src;" into directives; empty directives are dropped.
  static Policy parse(std::string_view text);

  /// Adds a source to a directive, creating the directive at the end if it is missing.
  void add_source(std::string_view directive, std::string_view source);
  /// Adds a source unless the directive already lists it.
  void add_source_once(std::string_view directive, std::string_view source);

  /// Sources of a directive, empty if it is absent.
  const std::vector<std::string>& sources(std::string_view directive) const;
  bool has(std::string_view directive) const;

  /// "name src src;" for every directive, joined by single spaces.
  std::string to_string() const;

 private:
  std::vector<std::string>& directive(std::string_view name);

  std::vector<std::pair<std::string, std::vector<std::string>>> directives_;
};

/// The concrete origins behind the policy's source kinds (deployment settings).
struct PolicySources {
  std::string backend_https;
  std::string backend_wss;
  std::string payment_any;
  std::string payment_api;
  std::string payment_script;
  std::string payment_hooks;
  std::string font_files;
  std::string font_stylesheets;
  std::string google_api_any;
  std::string google_static_any;
  std::string maps_api;
  std::string maps_static;
  /// The backend base URL; a loopback one is listed beside the backend kinds (http and ws).
  std::string backend_url;
  /// The maps loader's address; its origin is admitted for scripts beside maps-API.
  std::string maps_loader;
};

/// The fixed policy every page is served under, before per-page nonces and hashes.
std::string fixed_policy_text(const PolicySources& sources);

/// The sources of this build's settings.
PolicySources configured_policy_sources();

}  // namespace mercavo::store
