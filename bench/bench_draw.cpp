// Redrawing an unchanged entity: a generic fitting against a copy of the same primitives into a
// flat array (the least any drawing can cost), and the two solids (a linked solid, a utility
// item) against the generic fitting, with heap allocations per redraw.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_support.h"
#include "bench/counting_allocator.h"
#include "bench/drawing_generator.h"
#include "fittings/genfitting.h"
#include "gi/girecord.h"
#include "solids/ny3dsolid.h"
#include "solids/utilityitem.h"

namespace {

struct Figures {
    double dSeconds = 0.0;
    double dAllocations = 0.0;
    std::size_t primitives = 0;
};

// Redraws `entity` `times` times into one recording drawer, cleared before each draw as a
// display does.
Figures Redraw(AcDbEntity& entity, int times)
{
    HostRecordingDraw drawer;
    drawer.beginEntity(entity.colorIndex(), entity.layer(), 0);
    entity.worldDraw(&drawer); // a first draw may fill caches; redraws are measured
    Figures f;
    const std::uint64_t before = AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        drawer.clear();
        drawer.beginEntity(entity.colorIndex(), entity.layer(), 0);
        entity.worldDraw(&drawer);
    }
    f.dSeconds = SecondsSince(start) / times;
    f.dAllocations = static_cast<double>(AllocationCount() - before) / times;
    f.primitives = drawer.primitives().size();
    return f;
}

// The same primitives copied into a flat array of points: the reference of a fitting's draw.
double FlatCopySeconds(AcDbEntity& entity, int times)
{
    HostRecordingDraw drawer;
    drawer.beginEntity(entity.colorIndex(), entity.layer(), 0);
    entity.worldDraw(&drawer);
    std::vector<AcGePoint3d> flat;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        flat.clear();
        for (const HostPrimitive& prim : drawer.primitives())
            flat.insert(flat.end(), prim.points.begin(), prim.points.end());
        benchmark::DoNotOptimize(flat.data());
    }
    return SecondsSince(start) / times;
}

std::unique_ptr<AcDbEntity> LinkedSolid()
{
    auto solid = std::make_unique<Ny3DSolid>();
    solid->createBox(20, 20, 12);
    return solid;
}

std::unique_ptr<AcDbEntity> UtilityItem()
{
    auto item = std::make_unique<SAUtilityItem>();
    item->createBox(24, 40, 16);
    return item;
}

void BM_RedrawFitting(benchmark::State& state)
{
    LoadEnablerOnce();
    std::unique_ptr<AcDbEntity> fitting(NewGeneratedFitting(3, AcGePoint3d(0, 0, 0)));
    Figures f;
    double dFlat = 0.0;
    for (auto _ : state) {
        f = Redraw(*fitting, 200);
        dFlat = FlatCopySeconds(*fitting, 200);
        state.SetIterationTime(f.dSeconds);
    }
    state.counters["us"] = f.dSeconds * 1e6;
    state.counters["over_flat_copy"] = f.dSeconds / dFlat;
    state.counters["allocs"] = f.dAllocations;
    state.counters["primitives"] = static_cast<double>(f.primitives);
}
BENCHMARK(BM_RedrawFitting)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RedrawSolid(benchmark::State& state)
{
    LoadEnablerOnce();
    std::unique_ptr<AcDbEntity> fitting(NewGeneratedFitting(3, AcGePoint3d(0, 0, 0)));
    std::unique_ptr<AcDbEntity> solid = state.range(0) == 0 ? LinkedSolid() : UtilityItem();
    Figures f;
    Figures reference;
    for (auto _ : state) {
        f = Redraw(*solid, 20);
        reference = Redraw(*fitting, 200);
        state.SetIterationTime(f.dSeconds);
    }
    state.SetLabel(state.range(0) == 0 ? "linked solid" : "utility item");
    state.counters["us"] = f.dSeconds * 1e6;
    state.counters["over_fitting"] = f.dSeconds / reference.dSeconds;
    state.counters["allocs"] = f.dAllocations;
    state.counters["primitives"] = static_cast<double>(f.primitives);
}
BENCHMARK(BM_RedrawSolid)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
