#pragma once

#include <chrono>
#include <string>

namespace mercavo::bench {

/// What the mixed load sends: the read every client repeats, and the sign-in some of them make.
struct MixedLoad {
  int port = 0;
  std::string api_key;
  std::string select_path;   // an authenticated select
  std::string user_token;    // the access token it is sent with
  std::string sign_in_body;  // a password grant for the benchmark account
  int clients = 32;
  std::chrono::seconds duration{30};
  double sign_in_share = 0.02;
};

/// Runs the load and prints the figures of the requests other than sign-ins (throughput, p50,
/// p99) and of the sign-ins; false when a request failed.
bool run_mixed_load(const MixedLoad& load);

}  // namespace mercavo::bench
