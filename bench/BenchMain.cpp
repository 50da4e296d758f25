// The benchmark program's entry; every other file in this folder only registers benchmarks.
//
// Running them. CI only builds this program; run it by hand in a Release build of its own:
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target benthar_bench
//   build-rel/benthar_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Each benchmark runs the app's way and its baseline (the cheapest plain way to the same results
// on the same file, checked once to give the app's results) in turn within every iteration, and
// reports both times and their "ratio", the figure to read; take the median of the repetitions.
// The logbooks are made once per run in a temporary folder: 1,000, 10,000 and 100,000 dives,
// without profiles and with one on every dive (the latter 2.4 GB at 100,000 dives), so a whole
// run takes a good while and some free disk space. Narrow it with e.g.
// --benchmark_filter='Statistics.*/10000' or --benchmark_filter=Merge. On a busy machine,
// `valgrind --tool=callgrind` counts instructions where the wall clock is too noisy.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
