// Cost of serving one page load from the content store (document with its policy, both style
// sheets, the bundle, the preloaded font, the favicon), next to a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "asset_handler.h"
#include "mercavo/settings.h"
#include "policy.h"

namespace {

using mercavo::store::AssetHandler;

const AssetHandler& handler() {
  static const AssetHandler kHandler(
      mercavo::store::embedded_store(),
      mercavo::store::fixed_policy_text(mercavo::store::configured_policy_sources()),
      std::string(mercavo::settings::kWindowOrigin));
  return kHandler;
}

// The requests a browser makes to show "/login/".
std::vector<std::string> page_load_requests() {
  std::vector<std::string> paths = {"/login/", "/icon",
                                    "/_app/fonts/inter-latin-wght-normal.woff2"};
  for (const auto& entry : mercavo::store::embedded_store().entries) {
    if (entry.key.starts_with("/_app/") &&
        (entry.key.ends_with(".js") || entry.key.ends_with(".css")))
      paths.emplace_back(entry.key);
  }
  return paths;
}

void BM_PageLoad(benchmark::State& state) {
  const auto paths = page_load_requests();
  for (auto _ : state) {
    for (const auto& path : paths)
      benchmark::DoNotOptimize(handler().handle(path));
  }
  state.counters["requests"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_PageLoad)->Unit(benchmark::kMicrosecond);

void BM_Request(benchmark::State& state, std::string path) {
  for (auto _ : state)
    benchmark::DoNotOptimize(handler().handle(path));
}

void BM_PageLoadMemcpy(benchmark::State& state) {
  std::vector<std::string> bodies;
  for (const auto& path : page_load_requests())
    bodies.push_back(handler().handle(path).body);
  std::vector<std::string> copies = bodies;
  for (auto _ : state) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      std::memcpy(copies[i].data(), bodies[i].data(), bodies[i].size());
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_PageLoadMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  for (const auto& path : page_load_requests()) {
    benchmark::RegisterBenchmark(("BM_Request" + path).c_str(), BM_Request, path)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
