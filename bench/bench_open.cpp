// Opening a drawing of generic fittings, side by side with reading and copying the same bytes
// in the same iteration: the figure is the ratio of the two, which the machine's load affects
// far less than either time.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/counting_allocator.h"
#include "db/dbdatabase.h"

namespace {

void BM_OpenOverReadAndCopy(benchmark::State& state)
{
    const std::string& path = GeneratedDrawingPath(static_cast<int>(state.range(0)));
    const double dBytes = static_cast<double>(FileSize(path));
    double dReference = 0.0;
    double dOpen = 0.0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadAndCopy(path));
        const double dRef = SecondsSince(start);
        const std::uint64_t before = AllocationCount();
        start = std::chrono::steady_clock::now();
        {
            AcDbDatabase db(false);
            HostFileReport report;
            if (db.readDwgFile(path.c_str(), &report) != Acad::eOk || !report.problems.empty())
                state.SkipWithError("the generated drawing did not open cleanly");
            // Closing the drawing is not part of opening it.
            const double dThis = SecondsSince(start);
            allocations += AllocationCount() - before;
            dOpen += dThis;
            state.SetIterationTime(dThis);
        }
        dReference += dRef;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["MB"] = dBytes / 1e6;
    state.counters["open_MB_per_s"] = dBytes / 1e6 / (dOpen / n);
    state.counters["ref_MB_per_s"] = dBytes / 1e6 / (dReference / n);
    state.counters["ratio"] = dOpen / dReference;
    state.counters["allocs_per_fitting"] = static_cast<double>(allocations) / n / static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenOverReadAndCopy)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
