// mercavo-local-backend: the backend protocol on loopback, for running and testing offline.
#include <cstdio>
#include <iostream>
#include <thread>

#include "access_token.h"
#include "cli_options.h"
#include "secret_file.h"
#include "seed.h"
#include "server.h"
#include "web_stand_in.h"

namespace {

using namespace mercavo::backend;

int print_public_key(const CliOptions& options) {
  auto secret = load_or_create_secret(options.data_dir);
  if (!secret) {
    std::cerr << "mercavo-local-backend: " << secret.error() << "\n";
    return 1;
  }
  std::cout << anon_key(*secret) << std::endl;
  return 0;
}

/// The bound port, or -1.
int bind_loopback(httplib::Server& server, int port) {
  if (port == 0)
    return server.bind_to_any_port("127.0.0.1");
  return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

int run(const CliOptions& options) {
  auto backend = BackendServer::create(
      {options.data_dir, options.autoconfirm, kPasswordIterations, options.test_faults});
  if (!backend) {
    std::cerr << "mercavo-local-backend: " << backend.error() << "\n";
    return 1;
  }
  std::vector<DemoAccount> accounts;
  if (options.seed) {
    auto seeded = seed_demo_accounts((*backend)->context());
    if (!seeded) {
      std::cerr << "mercavo-local-backend: seeding failed: " << seeded.error() << "\n";
      return 1;
    }
    accounts = std::move(*seeded);
  }
  auto print_accounts = [&] {
    for (const auto& account : accounts) {
      std::cout << "demo account " << account.email << " password " << kDemoPassword << " ("
                << account.covers << ")\n";
    }
    std::cout.flush();
  };
  if (options.seed_only) {
    print_accounts();
    return 0;
  }
  auto port = (*backend)->bind(options.port);
  httplib::Server web;
  register_stand_in_routes(web);
  const int web_port = bind_loopback(web, options.web_port);
  if (!port || web_port <= 0) {
    std::cerr << "mercavo-local-backend: "
              << (port ? "cannot listen on the web port " + std::to_string(options.web_port)
                       : port.error())
              << "\n";
    return 1;
  }
  std::cout << "backend http://127.0.0.1:" << *port << "\nweb http://127.0.0.1:" << web_port
            << "\n";
  print_accounts();
  std::thread web_thread([&web] { web.listen_after_bind(); });
  (*backend)->serve();
  web.stop();
  web_thread.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse_cli(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "mercavo-local-backend: " << options.error() << "\n" << kUsage;
    return 2;
  }
  return options->print_public_key ? print_public_key(*options) : run(*options);
}
