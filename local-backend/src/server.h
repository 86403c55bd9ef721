#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend_context.h"
#include "expected.h"
#include "loopback_server.h"
#include "storage_service.h"

namespace mercavo::backend {

/// Largest body of an auth or rest request (JSON).
inline constexpr std::size_t kMaxBodyBytes = std::size_t{25} * 1024 * 1024;
/// Largest request of all: an upload of the largest object with room for its multipart framing.
inline constexpr std::size_t kMaxRequestBytes = kMaxObjectBytes + std::size_t{1024} * 1024;

struct ServerOptions {
  std::filesystem::path data_dir;
  bool autoconfirm = false;
  int password_iterations = kPasswordIterations;
  /// Offers the test-only fault routes (test_faults.h); never on outside test runs.
  bool test_faults = false;
  /// When set, the port is bound before anything else, so a taken port fails at once.
  std::optional<int> port;
};

/// The backend on loopback: opens (and on first use creates) the data folder's store, signs with
/// its secret, and serves auth/v1, rest/v1, storage/v1 and the mail outbox.
class BackendServer {
 public:
  static Expected<std::unique_ptr<BackendServer>, std::string> create(const ServerOptions& options);

  /// Use create(); the key keeps construction there while make_unique still works.
  struct Key {};
  explicit BackendServer(Key) {}
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  /// Binds 127.0.0.1:`port` (0 picks a free one) without sharing it, and returns the bound port.
  Expected<int, std::string> bind(int port);
  /// Serves until stop(); call after bind().
  void serve();
  void stop();
  /// Blocks until the server accepts connections (for a serve() running on another thread).
  void wait_until_ready() const;

  BackendContext& context() { return context_; }

 private:
  void install_routes();

  BackendContext context_;
  http::LoopbackServer server_;
};

}  // namespace mercavo::backend
