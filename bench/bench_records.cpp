// Reading and writing generic fitting records: time per record and heap allocations per record
// read, against the list elements the record holds (each element needs its own block).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_support.h"
#include "bench/counting_allocator.h"
#include "bench/drawing_generator.h"
#include "db/dbtaggedfiler.h"
#include "fittings/genfitting.h"

namespace {

// A generated fitting with `extra` more shells copied from its first, so that growth per list
// element shows apart from the constant part.
std::unique_ptr<SAGenFitting> Fitting(int extra)
{
    std::unique_ptr<SAGenFitting> fitting(NewGeneratedFitting(3, AcGePoint3d(0, 0, 0)));
    for (int i = 0; i < extra; ++i)
        fitting->m_data.meshes.Insert(new FitMesh(*fitting->m_data.meshes.First()));
    return fitting;
}

int ListElements(const SAGenFitting& fitting)
{
    return fitting.m_data.vanes.Entries() + fitting.m_data.outlinePoints.Entries() + fitting.m_data.meshes.Entries() +
           fitting.m_data.connectors.Entries() + fitting.m_attribs.Entries();
}

void BM_ReadFitting(benchmark::State& state)
{
    LoadEnablerOnce();
    const auto fitting = Fitting(static_cast<int>(state.range(0)));
    HostMemoryFiler written(nullptr, AcDb::kFileFiler);
    fitting->dwgOutFields(&written);
    const std::vector<Adesk::UInt8> record = written.buffer();
    std::uint64_t allocations = 0;
    std::uint64_t kept = 0;
    int elements = 0;
    for (auto _ : state) {
        HostMemoryFiler filer(nullptr, AcDb::kFileFiler);
        filer.setBuffer(record); // the host hands each record's bytes to its filer
        SAGenFitting read;
        const std::uint64_t allocsBefore = AllocationCount();
        const std::uint64_t releasesBefore = ReleaseCount();
        benchmark::DoNotOptimize(read.dwgInFields(&filer));
        const std::uint64_t made = AllocationCount() - allocsBefore;
        allocations += made;
        kept += made - (ReleaseCount() - releasesBefore);
        elements = ListElements(read);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["kept"] = static_cast<double>(kept) / n; // blocks the read fitting owns
    state.counters["elements"] = elements;
    state.counters["allocs_over_elements"] = static_cast<double>(allocations) / n - elements;
    state.counters["bytes"] = static_cast<double>(record.size());
}
BENCHMARK(BM_ReadFitting)->Arg(0)->Arg(64);

void BM_WriteFitting(benchmark::State& state)
{
    LoadEnablerOnce();
    const auto fitting = Fitting(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        HostMemoryFiler filer(nullptr, AcDb::kFileFiler);
        fitting->dwgOutFields(&filer);
        benchmark::DoNotOptimize(filer.buffer().size());
    }
}
BENCHMARK(BM_WriteFitting)->Arg(0)->Arg(64);

} // namespace
