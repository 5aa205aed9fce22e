// Benchmark: reads (compiles) a formula of 150 KB whose terms "Z1" are joined by the portal's
// "x", and the same length joined by "*". Both lines print in one run; the reading is linear
// when the "x" line takes no more than about the "*" line.
#include <benchmark/benchmark.h>

#include <string>

#include "orvomaster/virtualmeters/formula_parser.h"

namespace {

constexpr size_t kLaenge = 150 * 1024;

// "Z1" joined by `zeichen` up to about kLaenge characters.
std::string Formel(char zeichen) {
  std::string formel = "Z1";
  while (formel.size() + 3 <= kLaenge) {
    formel += zeichen;
    formel += "Z1";
  }
  return formel;
}

void Lesen(benchmark::State& state, char zeichen) {
  const std::string formel = Formel(zeichen);
  for (auto _ : state) {
    orvo::FormelProgramm programm;
    std::string fehler;
    if (!orvo::FormelUebersetzen(formel, programm, fehler)) state.SkipWithError(fehler.c_str());
    benchmark::DoNotOptimize(programm.schritte.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(formel.size()));
}

void BM_FormelMitX(benchmark::State& state) { Lesen(state, 'x'); }
void BM_FormelMitStern(benchmark::State& state) { Lesen(state, '*'); }

BENCHMARK(BM_FormelMitX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormelMitStern)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
