// mercavo-serve [--port N]: the content store over loopback HTTP, for browsers and the browser
// tests. Port 0 picks a free port; the address is printed on the first line either way.
#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "asset_handler.h"
#include "mercavo/settings.h"
#include "policy.h"

namespace {

constexpr int kDefaultPort = 0;

std::optional<int> parse_port(std::string_view text) {
  int port = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

// The raw request target without query or fragment; httplib's own path is already
// percent-decoded, and the store decodes once itself.
std::string_view raw_path(const std::string& target) {
  return std::string_view(target).substr(0, target.find_first_of("?#"));
}

}  // namespace

int main(int argc, char** argv) {
  int port = kDefaultPort;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<int> parsed;
    if (arg == "--port" && i + 1 < argc)
      parsed = parse_port(argv[++i]);
    if (!parsed) {
      std::cerr << "usage: mercavo-serve [--port N]\n";
      return 2;
    }
    port = *parsed;
  }

  const mercavo::store::AssetHandler handler(
      mercavo::store::embedded_store(),
      mercavo::store::fixed_policy_text(mercavo::store::configured_policy_sources()),
      std::string(mercavo::settings::kWindowOrigin));

  httplib::Server server;
  server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    auto answer = handler.handle(raw_path(req.target));
    res.status = answer.status;
    for (auto& [name, value] : answer.headers)
      res.set_header(name, value);
    res.set_header("Cache-Control", "no-store");
    // A sized content provider, not set_content: the library would otherwise re-compress every
    // text answer at Brotli's top quality, which costs more than serving the page itself.
    auto body = std::make_shared<std::string>(std::move(answer.body));
    res.set_content_provider(body->size(), answer.content_type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset, length);
                             });
  });

  const char* host = "127.0.0.1";
  if (port == 0) {
    port = server.bind_to_any_port(host);
  } else if (!server.bind_to_port(host, port)) {
    port = -1;
  }
  if (port < 0) {
    std::cerr << "mercavo-serve: cannot listen on " << host << '\n';
    return 1;
  }
  std::printf("http://%s:%d/\n", host, port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
