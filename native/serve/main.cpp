// mercavo-serve [--port N]: the content store over loopback HTTP, for browsers and the browser
// tests. Port 0 picks a free port; the address is printed on the first line either way. A port
// in use ends it at once with status 1 and a line naming the port.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "asset_handler.h"
#include "loopback_server.h"
#include "mercavo/settings.h"
#include "policy.h"
#include "serve_routes.h"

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

  mercavo::http::LoopbackServer server;
  const auto bound = server.bind_loopback(port);
  if (!bound) {
    std::cerr << ("mercavo-serve: " + mercavo::http::bind_failure(port, bound.error) + "\n");
    return 1;
  }
  const mercavo::store::AssetHandler handler(
      mercavo::store::embedded_store(),
      mercavo::store::fixed_policy_text(mercavo::store::configured_policy_sources()),
      std::string(mercavo::settings::kWindowOrigin));
  mercavo::serve::install_routes(server, handler);
  std::printf("http://127.0.0.1:%d/\n", bound.port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
