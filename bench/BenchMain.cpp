// The benchmark program's entry; every other file in this folder only registers benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
