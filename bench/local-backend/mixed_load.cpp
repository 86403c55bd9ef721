/*
 * Runs a load for a fixed time. run_mixed_load starts one thread per client, each running
 * run_client on its own keep-alive connection until a shared end time. For every request, a random
 * draw decides between a password sign-in and the authenticated select. Each thread writes only
 * its own slot of the results, so no lock is needed. After all threads join, the figures are
 * merged, percentiles are printed, and the run passes only if no request failed.
 */
#include "mixed_load.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace mercavo::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Latencies of successful reads and sign-ins, in milliseconds, plus a count of requests with no
// answer or a status other than 200.
struct ClientFigures {
  std::vector<double> read_ms;
  std::vector<double> sign_in_ms;
  int failures = 0;
};

double percentile(std::vector<double>& values, double share) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

/// One client: a keep-alive connection sending reads, and a sign-in in `share` of its requests.
ClientFigures run_client(const MixedLoad& load, unsigned seed, Clock::time_point end) {
  httplib::Client client("127.0.0.1", load.port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  // Sign-ins queue behind one another under load; a slow answer is a figure, not a failure.
  client.set_read_timeout(std::chrono::seconds(120));
  const httplib::Headers user = {{"apikey", load.api_key},
                                 {"Authorization", "Bearer " + load.user_token}};
  const httplib::Headers anon = {{"apikey", load.api_key},
                                 {"Authorization", "Bearer " + load.api_key}};
  // Client i is seeded with i + 1, so runs repeat the same choices while clients differ from one
  // another.
  std::mt19937 random(seed);
  std::bernoulli_distribution sign_in(load.sign_in_share);
  ClientFigures figures;
  while (Clock::now() < end) {
    const bool is_sign_in = sign_in(random);
    const auto before = Clock::now();
    auto answer = is_sign_in ? client.Post("/auth/v1/token?grant_type=password", anon,
                                           load.sign_in_body, "application/json")
                             : client.Get(load.select_path, user);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    // Failed requests are counted but not timed, and the loop goes on. A request started just
    // before the end time still completes.
    if (!answer || answer->status != 200) {
      ++figures.failures;
      continue;
    }
    (is_sign_in ? figures.sign_in_ms : figures.read_ms).push_back(ms);
  }
  return figures;
}

}  // namespace

bool run_mixed_load(const MixedLoad& load) {
  const auto end = Clock::now() + load.duration;
  // Sized before any thread starts, so each thread writes a distinct element that never moves.
  std::vector<ClientFigures> results(static_cast<std::size_t>(load.clients));
  std::vector<std::thread> clients;
  for (int i = 0; i < load.clients; ++i) {
    // i is captured by value. results, load and end are captured by reference and outlive the
    // threads, which are joined below.
    clients.emplace_back([&, i] {
      results[static_cast<std::size_t>(i)] = run_client(load, static_cast<unsigned>(i + 1), end);
    });
  }
  for (auto& client : clients)
    client.join();
  ClientFigures all;
  for (auto& result : results) {
    all.read_ms.insert(all.read_ms.end(), result.read_ms.begin(), result.read_ms.end());
    all.sign_in_ms.insert(all.sign_in_ms.end(), result.sign_in_ms.begin(), result.sign_in_ms.end());
    all.failures += result.failures;
  }
  // Throughput divides by the set duration, not the measured elapsed time.
  const double seconds = std::chrono::duration<double>(load.duration).count();
  const std::size_t reads = all.read_ms.size();
  std::printf(
      "mixed load, %d clients, %lld s, %.0f %% sign-ins:\n"
      "  other requests %8.0f req/s   p50 %.2f ms   p99 %.2f ms   (budget: p99 < 50 ms)\n"
      "  sign-ins       %8zu done    p50 %.0f ms   p99 %.0f ms   failed requests: %d\n",
      load.clients, static_cast<long long>(load.duration.count()), load.sign_in_share * 100,
      static_cast<double>(reads) / seconds, percentile(all.read_ms, 0.50),
      percentile(all.read_ms, 0.99), all.sign_in_ms.size(), percentile(all.sign_in_ms, 0.50),
      percentile(all.sign_in_ms, 0.99), all.failures);
  return all.failures == 0;
}

}  // namespace mercavo::bench
