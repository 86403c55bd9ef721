// Starts mercavo-local-backend as a separate process on a data folder with 10,000 rows per table,
// then measures from this process, over loopback with keep-alive: an authenticated select with
// embedding (the sign-in screen's profile read) and a token refresh (each using the last token),
// then a mixed load of many clients with sign-ins among the selects.
// Usage: mercavo-local-backend-bench [--mixed-seconds N]; MERCAVO_BENCH_BACKEND names another
// backend binary to measure (an older build, for a before/after figure).
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "access_token.h"
#include "bench_data.h"
#include "crypto.h"
#include "mixed_load.h"
#include "secret_file.h"

// The environment list handed to posix_spawn, so the backend starts with this process's variables.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using mercavo::bench::kBenchEmail;
using mercavo::bench::kBenchPassword;

// Rows written into each table of the data folder before the backend starts.
constexpr int kRowsPerTable = 10000;
// Requests sent before timing starts; their results are ignored.
constexpr int kWarmup = 200;
constexpr int kIterations = 3000;

/// The backend child process; stopped and reaped when this goes out of scope.
class BackendProcess {
 public:
  // Spawns the backend with its stdout on a pipe and stderr discarded, then blocks on the first
  // line it writes and takes the port from it. If the pipe cannot be made, nothing is spawned and
  // port_ stays 0, which main reads as "did not start".
  explicit BackendProcess(const std::filesystem::path& data_dir) {
    int out[2];
    if (pipe(out) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child closes the pipe's read end; it keeps only the write end, duplicated onto its
    // stdout.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string data = data_dir.string();
    const char* other = std::getenv("MERCAVO_BENCH_BACKEND");
    // An empty MERCAVO_BENCH_BACKEND counts as unset, so the built-in binary path is used.
    std::string binary = other != nullptr && *other != '\0' ? other : MERCAVO_BACKEND_BINARY;
    // Both ports are given as 0; the port actually used is read back from the backend's output
    // below.
    std::vector<std::string> args = {binary, "--data", data, "--port", "0", "--web-port", "0"};
    std::vector<char*> argv;
    for (auto& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    // On failure pid_ is -1, so the destructor neither signals nor waits.
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Closing this process's copy of the write end lets fgets see end-of-file if the child exits
    // or never starts, instead of blocking forever.
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256];
    if (lines != nullptr && std::fgets(line, sizeof line, lines) != nullptr) {
      // The number after the last colon, e.g. a line ending in ":41234" gives 41234. Without a
      // colon, rfind gives npos, npos + 1 wraps to 0, and the whole line goes to atoi; text that
      // is not a number yields 0.
      port_ = std::atoi(std::string(line).substr(std::string(line).rfind(':') + 1).c_str());
    }
    if (lines != nullptr)
      std::fclose(lines);
  }
  // Blocks until the backend has exited after SIGTERM.
  ~BackendProcess() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // Copying is disabled so only one object signals and reaps the child.
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Throughput of the timed loop, and its median and 95th-percentile latency in milliseconds.
struct Figures {
  double requests_per_second;
  double median_ms;
  double p95_ms;
};

/// Runs `request` kWarmup times unmeasured, then kIterations times; false from it stops the run.
Figures measure(const std::function<bool()>& request) {
  for (int i = 0; i < kWarmup; ++i)
    request();
  std::vector<double> latencies;
  latencies.reserve(kIterations);
  const auto start = Clock::now();
  for (int i = 0; i < kIterations; ++i) {
    const auto before = Clock::now();
    // A failed request ends the run unrecorded; throughput then counts only the successful
    // requests, over the time including the failed one.
    if (!request())
      break;
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty())
    return {0, 0, 0};
  // With 3000 latencies the median is element 1500 and the p95 is element 2850 of the sorted list.
  return {latencies.size() / seconds, latencies[latencies.size() / 2],
          latencies[latencies.size() * 95 / 100]};
}

// The budget text is a fixed label; nothing here checks the figures against it.
void report(const char* name, const Figures& figures) {
  std::printf("%-38s %8.0f req/s   median %.3f ms   p95 %.3f ms   (budget: median < 2 ms)\n", name,
              figures.requests_per_second, figures.median_ms, figures.p95_ms);
}

}  // namespace

int main(int argc, char** argv) {
  // Only the exact argument pair "--mixed-seconds N" changes the 30 s default; N below 1, or text
  // that is not a number, becomes 1.
  std::chrono::seconds mixed_duration(30);
  if (argc == 3 && std::string(argv[1]) == "--mixed-seconds")
    mixed_duration = std::chrono::seconds(std::max(1, std::atoi(argv[2])));
  // A random suffix keeps concurrent runs from sharing a folder.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("mercavo-backend-bench-" + mercavo::backend::random_token(6));
  if (auto filled = mercavo::bench::fill_data_folder(dir, kRowsPerTable); !filled) {
    std::fprintf(stderr, "cannot prepare the data folder: %s\n", filled.error().c_str());
    return 1;
  }
  // The secret was already written by fill_data_folder, so this loads the same one the backend
  // reads and yields the key it accepts.
  const std::string key = mercavo::backend::anon_key(*mercavo::backend::load_or_create_secret(dir));
  // Stays 1 unless the mixed load runs and has no failures.
  int status = 1;
  {
    // Scoped in its own block so the destructor stops the backend before the folder is removed
    // below.
    BackendProcess backend(dir);
    httplib::Client client("127.0.0.1", backend.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    // The first sign-in derives its key at full cost; on a busy machine that takes seconds.
    client.set_read_timeout(std::chrono::seconds(60));
    // Anonymous requests send the public key both as apikey and as the bearer token.
    const httplib::Headers anon = {{"apikey", key}, {"Authorization", "Bearer " + key}};
    auto signed_in =
        client.Post("/auth/v1/token?grant_type=password", anon,
                    nlohmann::json{{"email", kBenchEmail}, {"password", kBenchPassword}}.dump(),
                    "application/json");
    // Parsing without exceptions gives a discarded value on a malformed body; contains then
    // returns false, and the run stops.
    const auto session =
        signed_in ? nlohmann::json::parse(signed_in->body, nullptr, false) : nlohmann::json();
    // If the backend did not start, the client targets port 0 and the sign-in above fails, so both
    // conditions fail together.
    if (backend.port() > 0 && session.contains("access_token")) {
      std::printf("local backend, %d rows per table, one keep-alive connection, %d requests each\n",
                  kRowsPerTable, kIterations);
      const httplib::Headers user = {
          {"apikey", key},
          {"Authorization", "Bearer " + session["access_token"].get<std::string>()}};
      const std::string select =
          "/rest/v1/app_users?select=id,name,role,business_id,businesses(name,logo_url)"
          "&auth_uid=eq." +
          session["user"]["id"].get<std::string>() + "&is_active=eq.true";
      report("select app_users + businesses (2 rows)", measure([&] {
               auto answer = client.Get(select, user);
               return answer && answer->status == 200;
             }));
      // The lambda holds this variable by reference and overwrites it with each answer's
      // refresh_token, so every request sends the token returned by the previous one.
      std::string refresh_token = session["refresh_token"];
      report("token refresh (rotating)", measure([&] {
               auto answer = client.Post("/auth/v1/token?grant_type=refresh_token", anon,
                                         nlohmann::json{{"refresh_token", refresh_token}}.dump(),
                                         "application/json");
               if (!answer || answer->status != 200)
                 return false;
               refresh_token = nlohmann::json::parse(answer->body)["refresh_token"];
               return true;
             }));
      // Positional fields of MixedLoad: 32 concurrent clients, the chosen duration, and 2 % of
      // requests as password sign-ins.
      const mercavo::bench::MixedLoad mixed{
          backend.port(),
          key,
          select,
          session["access_token"].get<std::string>(),
          nlohmann::json{{"email", kBenchEmail}, {"password", kBenchPassword}}.dump(),
          32,
          mixed_duration,
          0.02};
      status = mercavo::bench::run_mixed_load(mixed) ? 0 : 1;
    } else {
      std::fprintf(stderr, "the backend did not start or sign-in failed\n");
    }
  }
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing; the result is ignored.
  std::filesystem::remove_all(dir, error);
  return status;
}
