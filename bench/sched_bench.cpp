// How the cost of a cycle depends on the input: per discipline and for the
// whole program, on small times, on huge times and on a huge idle gap, and
// the literal models against production. bench/ratios turns the figures
// into the ratios that matter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/line_writers.h"
#include "core/run_log.h"
#include "explain/statistics.h"
#include "explain/timeline.h"
#include "explain/trace.h"
#include "tests/console_guard.h"
#include "tests/cycle_runner.h"
#include "tests/parameters_guard.h"
#include "tests/program_runner.h"
#include "tests/reference_model.h"
#include "tests/rng.h"

namespace {

// Swallows the report, so that only the simulation and formatting count,
// and counts its bytes.
struct NullBuffer : std::streambuf {
  int64_t bytes = 0;
  int overflow(int c) override {
    ++bytes;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += n;
    return n;
  }
};

// Priorities from a generator of their own, so that arrivals and services
// stay what they always were.
std::vector<TypedProcess> randomProcesses(int32_t arrivalMax, int32_t serviceLo,
                                          int32_t serviceHi) {
  Rng rng{42};
  Rng priorities{43};
  std::vector<TypedProcess> ps;
  for (int i = 0; i < 100; ++i) {
    ps.push_back({"P" + std::to_string(i), rng.in(0, arrivalMax),
                  rng.in(serviceLo, serviceHi), priorities.in(-50, 50)});
  }
  return ps;
}

SchedParameters quantum(int32_t q) {
  SchedParameters p;
  p.quantum = q;
  return p;
}

SchedParameters levels(std::initializer_list<int32_t> qs) {
  SchedParameters p;
  p.levelCount = 0;
  for (int32_t q : qs) p.levels[p.levelCount++] = q;
  return p;
}

// What a benchmark runs: a discipline under its parameters. The first five
// are today's sections with today's parameters, in today's order.
struct Variant {
  Discipline discipline;
  const char* label;  // as bench/ratios prints it
  SchedParameters parameters;
};

// Every time and slice k times as long, a slice held at the largest one can
// type: a slice above every service stays above every service, so a cycle
// and its scaled copy are scheduled alike.
SchedParameters scaled(SchedParameters p, int64_t k) {
  constexpr int64_t LARGEST = 2147483647;
  p.quantum = static_cast<int32_t>(std::min(LARGEST, p.quantum * k));
  for (int32_t i = 0; i < p.levelCount; ++i) {
    p.levels[i] = static_cast<int32_t>(std::min(LARGEST, p.levels[i] * k));
  }
  return p;
}

std::vector<TypedProcess> scaled(std::vector<TypedProcess> ps, int32_t k) {
  for (TypedProcess& p : ps) {
    p.arrival *= k;
    p.service *= k;
  }
  return ps;
}

const Variant VARIANTS[] = {
    {Discipline::mlfq, "mlfq", {}},
    {Discipline::sjf, "sjf", {}},
    {Discipline::fcfs, "fcfs", {}},
    {Discipline::roundRobin, "rr q=1", {}},
    {Discipline::feedbackRoundRobin, "frr q=1", {}},
    {Discipline::standardRoundRobin, "rrq q=1", quantum(1)},
    {Discipline::srtf, "srtf", {}},
    {Discipline::hrrn, "hrrn", {}},
    {Discipline::priority, "prio", {}},
    {Discipline::preemptivePriority, "pprio", {}},
    {Discipline::roundRobin, "rr q=7", quantum(7)},
    {Discipline::roundRobin, "rr q=1000000", quantum(1000000)},
    {Discipline::feedbackRoundRobin, "frr q=7", quantum(7)},
    {Discipline::feedbackRoundRobin, "frr q=1000000", quantum(1000000)},
    {Discipline::standardRoundRobin, "rrq q=7", quantum(7)},
    {Discipline::standardRoundRobin, "rrq q=1000000", quantum(1000000)},
    {Discipline::mlfq, "mlfq 1,2,4,...,32768",
     levels({1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
             16384, 32768})},
    {Discipline::mlfq, "mlfq 1", levels({1})},
};
constexpr int64_t VARIANT_COUNT = std::size(VARIANTS);

// (a) small times; (b) services about 10^7 over arrivals up to 10^9;
// (c) two processes with an idle gap of nearly 2 * 10^9; (d) services near
// 10^4 over arrivals up to 10^6, a processor busy about all the time, and
// (e) the same over arrivals up to 10^7, busy a tenth of the time: these two
// for the literal models; (f) case (a) with every time and slice a million
// times as long, which the trace tells in as many lines as (a).
constexpr int32_t SCALE_F = 1000000;
const std::vector<TypedProcess> CASE_A = randomProcesses(50, 1, 10);
const std::vector<TypedProcess> CASE_B =
    randomProcesses(1000000000, 9900000, 10000000);
const std::vector<TypedProcess> CASE_C = {{"A", 0, 50},
                                          {"B", 2000000000 - 100, 50}};
const std::vector<TypedProcess> CASE_D = randomProcesses(1000000, 9900, 10000);
const std::vector<TypedProcess> CASE_E = randomProcesses(10000000, 9900, 10000);
const std::vector<TypedProcess> CASE_F = scaled(CASE_A, SCALE_F);

const std::vector<TypedProcess>& caseOf(int64_t id) {
  switch (id) {
    case 0:
      return CASE_A;
    case 1:
      return CASE_B;
    case 2:
      return CASE_C;
    case 3:
      return CASE_D;
    case 4:
      return CASE_E;
    default:
      return CASE_F;
  }
}

constexpr int64_t CASE_SCALED = 5;

SchedParameters parametersOf(const Variant& v, int64_t id) {
  return id == CASE_SCALED ? scaled(v.parameters, SCALE_F) : v.parameters;
}

void BM_Production(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  const Variant& v = VARIANTS[state.range(0)];
  const ParametersGuard use(v.parameters);
  const std::vector<TypedProcess>& ps = caseOf(state.range(1));
  for (auto _ : state) runProduction(v.discipline, ps, out);
  state.SetLabel(v.label);
}

// The same with both options on: the section, then its statistics and its
// timeline, from the run log.
void BM_Explained(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  const ConsoleGuard restore;
  setConsole(out, out, false, false);
  const Variant& v = VARIANTS[state.range(0)];
  const ParametersGuard use(v.parameters);
  const std::vector<TypedProcess>& ps = caseOf(state.range(1));
  for (auto _ : state) {
    runLogOn = true;
    startRunLog();
    runProduction(v.discipline, ps, out);
    printStatistics();
    printTimeline();
    runLogOn = false;
  }
  state.SetLabel(v.label);
}

// The same with the trace alone: the section, then its trace lines from the
// run log's trains. The rules fix how many lines a cycle's trace has, and
// (b)'s has several times (a)'s, so the counters give the lines and the
// bytes written, for a figure per line and per byte beside the time.
void BM_Traced(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  const ConsoleGuard restore;
  setConsole(out, out, false, false);
  const Variant& v = VARIANTS[state.range(0)];
  const ParametersGuard use(parametersOf(v, state.range(1)));
  const std::vector<TypedProcess>& ps = caseOf(state.range(1));
  for (auto _ : state) {
    runLogOn = true;
    startRunLog();
    runProduction(v.discipline, ps, out);
    printTrace(static_cast<int32_t>(v.discipline));
    runLogOn = false;
  }
  int64_t lines = 0;
  sink.bytes = 0;
  runLogOn = true;
  startRunLog();
  runProduction(v.discipline, ps, out);
  printTrace(static_cast<int32_t>(v.discipline));
  walkTrace(static_cast<int32_t>(v.discipline),
            [&](const TraceLine&) { ++lines; });
  runLogOn = false;
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["bytes"] = static_cast<double>(sink.bytes);
  state.SetLabel(v.label);
}

void BM_Cycle(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  const std::vector<TypedProcess>& ps = caseOf(state.range(0));
  for (auto _ : state) {
    for (Discipline d : ALL_DISCIPLINES) runProduction(d, ps, out);
  }
}

void BM_Literal(benchmark::State& state) {
  const Variant& v = VARIANTS[state.range(0)];
  const ParametersGuard use(v.parameters);
  const std::vector<TypedProcess>& ps = caseOf(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(referenceSection(v.discipline, ps));
  }
  state.SetLabel(v.label);
}

// 1000 cycles typed into the real program through a pipe.
void BM_Program(benchmark::State& state) {
  const std::string cycle = typedCycle(caseOf(state.range(0)));
  std::string input;
  for (int i = 0; i < 1000; ++i) input += cycle;
  long peak = 0;
  for (auto _ : state) {
    const ProgramRun run = runProgram(input, false);
    peak = run.maxRssKiB;
    if (run.exitStatus != 0) state.SkipWithError("program failed");
  }
  state.counters["peak_KiB"] = static_cast<double>(peak);
}

void perDisciplineAndCase(benchmark::internal::Benchmark* b) {
  for (int64_t c = 0; c < 5; ++c) {
    for (int64_t v = 0; v < VARIANT_COUNT; ++v) b->Args({v, c});
  }
}

void perDisciplineSmallCases(benchmark::internal::Benchmark* b) {
  for (int64_t c = 0; c < 3; ++c) {
    for (int64_t v = 0; v < VARIANT_COUNT; ++v) b->Args({v, c});
  }
}

// (a) to (c) and the scaled copy of (a).
void perDisciplineTracedCases(benchmark::internal::Benchmark* b) {
  for (int64_t c : {int64_t{0}, int64_t{1}, int64_t{2}, CASE_SCALED}) {
    for (int64_t v = 0; v < VARIANT_COUNT; ++v) b->Args({v, c});
  }
}

void perDisciplineLiteralCases(benchmark::internal::Benchmark* b) {
  for (int64_t c = 3; c < 5; ++c) {
    for (int64_t v = 0; v < VARIANT_COUNT; ++v) b->Args({v, c});
  }
}

}  // namespace

BENCHMARK(BM_Production)
    ->Apply(perDisciplineAndCase)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Explained)
    ->Apply(perDisciplineSmallCases)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Traced)
    ->Apply(perDisciplineTracedCases)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cycle)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Literal)
    ->Apply(perDisciplineLiteralCases)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Program)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
