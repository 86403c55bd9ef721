// mercavo-local-backend: the backend protocol on loopback, for running and testing offline.
#include <cstdio>
#include <exception>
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
namespace http = mercavo::http;

/// One line on stderr in one write, so harnesses that relay it see it whole.
void report(const std::string& problem) {
  std::cerr << ("mercavo-local-backend: " + problem + "\n");
}

int print_public_key(const CliOptions& options) {
  auto secret = load_or_create_secret(options.data_dir);
  if (!secret) {
    report(secret.error());
    return 1;
  }
  std::cout << anon_key(*secret) << std::endl;
  return 0;
}

/// The line for a port that cannot be had; on a default port the likely reason is a local
/// backend left running (`make run`, a test run).
std::string port_problem(const std::string& failure, int port) {
  const bool taken = failure.find("already in use") != std::string::npos;
  if (taken && (port == kDefaultPort || port == kDefaultWebPort))
    return failure + " (another local backend is probably running)";
  return failure;
}

ServerOptions server_options(const CliOptions& options) {
  ServerOptions server;
  server.data_dir = options.data_dir;
  server.autoconfirm = options.autoconfirm;
  server.test_faults = options.test_faults;
  return server;
}

void print_accounts(const std::vector<DemoAccount>& accounts) {
  for (const auto& account : accounts) {
    std::cout << "demo account " << account.email << " password " << kDemoPassword << " ("
              << account.covers << ")\n";
  }
  std::cout.flush();
}

int seed_only(const CliOptions& options) {
  auto backend = BackendServer::create(server_options(options));
  if (!backend) {
    report(backend.error());
    return 1;
  }
  auto seeded = seed_demo_accounts((*backend)->context());
  if (!seeded) {
    report("seeding failed: " + seeded.error());
    return 1;
  }
  print_accounts(*seeded);
  return 0;
}

int run(const CliOptions& options) {
  // Both ports before anything else: a port in use ends the run at once, without touching the
  // data folder or spending seconds on the demo accounts.
  http::LoopbackServer web;
  register_stand_in_routes(web);
  const auto web_bound = web.bind_loopback(options.web_port);
  if (!web_bound) {
    report("web " +
           port_problem(http::bind_failure(options.web_port, web_bound.error), options.web_port));
    return 1;
  }
  ServerOptions bound_first = server_options(options);
  bound_first.port = options.port;
  auto backend = BackendServer::create(bound_first);
  if (!backend) {
    report(port_problem(backend.error(), options.port));
    return 1;
  }
  std::vector<DemoAccount> accounts;
  if (options.seed) {
    auto seeded = seed_demo_accounts((*backend)->context());
    if (!seeded) {
      report("seeding failed: " + seeded.error());
      return 1;
    }
    accounts = std::move(*seeded);
  }
  std::cout << "backend " << (*backend)->context().base_url
            << "\nweb http://127.0.0.1:" << web_bound.port << "\n";
  print_accounts(accounts);
  std::thread web_thread([&web] { web.listen_after_bind(); });
  (*backend)->serve();
  web.stop();
  web_thread.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Failures travel as values; what still throws (allocation, the HTTP library's set-up) ends
  // the process with a line instead of an abort.
  try {
    auto options = parse_cli(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
      std::cerr << "mercavo-local-backend: " << options.error() << "\n" << kUsage;
      return 2;
    }
    if (options->print_public_key)
      return print_public_key(*options);
    return options->seed_only ? seed_only(*options) : run(*options);
  } catch (const std::exception& error) {
    std::cerr << "mercavo-local-backend: " << error.what() << "\n";
    return 1;
  }
}
