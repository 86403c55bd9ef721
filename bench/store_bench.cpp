// Cost of serving one page load from the content store (the document with its policy, every
// script and style sheet it names, the preloaded font, the favicon), next to a plain copy of the
// same bytes.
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

constexpr std::string_view kPage = "/login/";

// The requests a browser makes to show kPage: the document, then every script, module and style
// sheet it names (the store's own files, written as src="/_app/…" or href="/_app/…").
std::vector<std::string> page_load_requests() {
  std::vector<std::string> paths = {std::string(kPage), "/icon"};
  const std::string document = handler().handle(kPage).body;
  for (const std::string_view attribute : {"src=\"/_app/", "href=\"/_app/"}) {
    for (size_t at = document.find(attribute); at != std::string::npos;
         at = document.find(attribute, at + 1)) {
      const size_t start = at + attribute.size() - std::string_view("/_app/").size();
      paths.emplace_back(document.substr(start, document.find('"', start) - start));
    }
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
