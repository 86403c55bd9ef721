/*
 * Models a content-security policy as ordered lists of directives and sources, and builds the
 * fixed policy text. parse() splits text on semicolons and whitespace. directive() finds or
 * appends a directive so that add_source() and add_source_once() can extend it, and to_string()
 * writes everything back in the same order. fixed_policy_text() assembles the deployment's source
 * strings into directives, adding a loopback backend and a separate maps loader origin when they
 * are configured; configured_policy_sources() reads those strings from the build settings.
 */
#include "policy.h"

#include <algorithm>

#include "mercavo/settings.h"

namespace mercavo::store {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Runs of whitespace count as one separator, and leading or trailing whitespace yields no empty
// words.
std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i]))
      ++i;
    const size_t start = i;
    while (i < text.size() && !is_space(text[i]))
      ++i;
    if (i > start)
      words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// "http://127.0.0.1:54321/" → "127.0.0.1:54321" when the host is a loopback address, else empty.
std::string loopback_authority(std::string_view url) {
  if (!url.starts_with("http://"))
    return {};
  std::string_view rest = url.substr(7);
  rest = rest.substr(0, rest.find('/'));
  // The host ends at the last colon, so "localhost:8080" is checked as "localhost" while the whole
  // "localhost:8080" is returned.
  const std::string_view host =
      rest.substr(0, rest.rfind(':') == std::string_view::npos ? rest.size() : rest.rfind(':'));
  const bool loopback = host.starts_with("127.") || host == "localhost" || host == "[::1]";
  return loopback ? std::string(rest) : std::string();
}

// "https://host:port/path?query" → "https://host:port"; empty unless http or https.
std::string origin_of(std::string_view url) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos)
    return {};
  const std::string_view scheme = url.substr(0, scheme_end);
  if (scheme != "http" && scheme != "https")
    return {};
  const size_t end = url.find_first_of("/?#", scheme_end + 3);
  return std::string(url.substr(0, end));
}

}  // namespace

Policy Policy::parse(std::string_view text) {
  Policy policy;
  size_t start = 0;
  // The condition allows start == size so the segment after the last semicolon is read: "a b; c"
  // gives a:[b] and c:[], and empty text gives no directive.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(';', start), text.size());
    auto words = split_words(text.substr(start, end - start));
    if (!words.empty()) {
      std::string name = std::move(words.front());
      words.erase(words.begin());
      policy.directives_.emplace_back(std::move(name), std::move(words));
    }
    start = end + 1;
  }
  return policy;
}

std::vector<std::string>& Policy::directive(std::string_view name) {
  auto it = std::find_if(directives_.begin(), directives_.end(),
                         [&](const auto& d) { return d.first == name; });
  if (it != directives_.end())
    return it->second;
  // A missing directive is appended with no sources, so it comes last in to_string().
  return directives_.emplace_back(std::string(name), std::vector<std::string>{}).second;
}

void Policy::add_source(std::string_view directive_name, std::string_view source) {
  directive(directive_name).emplace_back(source);
}

void Policy::add_source_once(std::string_view directive_name, std::string_view source) {
  auto& sources = directive(directive_name);
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
    sources.emplace_back(source);
  }
}

const std::vector<std::string>& Policy::sources(std::string_view name) const {
  // All absent directives share one static empty list, so the returned reference stays valid after
  // the call.
  static const std::vector<std::string> kNone;
  for (const auto& [directive_name, sources] : directives_) {
    if (directive_name == name)
      return sources;
  }
  return kNone;
}

bool Policy::has(std::string_view name) const {
  return std::any_of(directives_.begin(), directives_.end(),
                     [&](const auto& d) { return d.first == name; });
}

std::string Policy::to_string() const {
  std::string out;
  // Directives without sources are still printed: a:[b] and c:[] become "a b; c;".
  for (const auto& [name, sources] : directives_) {
    if (!out.empty())
      out += ' ';
    out += name;
    for (const auto& source : sources) {
      out += ' ';
      out += source;
    }
    out += ';';
  }
  return out;
}

std::string fixed_policy_text(const PolicySources& s) {
  // A loopback backend (the local one) must be reachable wherever the hosted one is.
  const std::string local = loopback_authority(s.backend_url);
  const std::string backend_https =
      local.empty() ? s.backend_https : s.backend_https + " http://" + local;
  const std::string backend_wss = local.empty() ? s.backend_wss : s.backend_wss + " ws://" + local;

  std::string text;
  text += "default-src 'self' " + backend_https + ' ' + s.payment_any + ' ' + s.payment_api + ' ' +
          backend_wss + ' ' + s.font_files + ' ' + s.font_stylesheets + ' ' + s.google_api_any +
          ' ' + s.google_static_any + " 'unsafe-inline' 'unsafe-eval';";
  text += " img-src 'self' data: blob: https: http:;";
  text += " media-src 'self' blob: https:;";
  // The loader of this build (the local stand-in without a maps key) may live elsewhere.
  const std::string loader = origin_of(s.maps_loader);
  // The loader's origin is added beside maps_api only when it is an http(s) origin that differs
  // from maps_api, so the same origin is never listed twice.
  const std::string maps_scripts =
      loader.empty() || loader == s.maps_api ? s.maps_api : s.maps_api + ' ' + loader;
  text += " script-src 'self' " + s.payment_script + ' ' + maps_scripts +
          " 'unsafe-inline' 'unsafe-eval';";
  // frame-src lists no 'self'; only the payment sources are allowed as frames.
  text += " frame-src " + s.payment_script + ' ' + s.payment_hooks + ' ' + s.payment_any + ';';
  text += " connect-src 'self' " + backend_https + ' ' + backend_wss + ' ' + s.payment_api + ' ' +
          s.payment_any + ' ' + s.maps_api + ' ' + s.maps_static + ';';
  return text;
}

PolicySources configured_policy_sources() {
  namespace cfg = mercavo::settings;
  return {
      .backend_https = std::string(cfg::kCspBackendHttps),
      .backend_wss = std::string(cfg::kCspBackendWss),
      .payment_any = std::string(cfg::kCspPaymentAny),
      .payment_api = std::string(cfg::kCspPaymentApi),
      .payment_script = std::string(cfg::kCspPaymentScript),
      .payment_hooks = std::string(cfg::kCspPaymentHooks),
      .font_files = std::string(cfg::kCspFontFiles),
      .font_stylesheets = std::string(cfg::kCspFontStylesheets),
      .google_api_any = std::string(cfg::kCspGoogleApiAny),
      .google_static_any = std::string(cfg::kCspGoogleStaticAny),
      .maps_api = std::string(cfg::kCspMapsApi),
      .maps_static = std::string(cfg::kCspMapsStatic),
      .backend_url = std::string(cfg::kBackendUrl),
      .maps_loader = std::string(cfg::kMapsLoader),
  };
}

}  // namespace mercavo::store
