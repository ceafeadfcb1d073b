// The corrugated solid along a smoothed path: the largest input (12 points) a person waits for,
// with the deferred union's fuses on one thread (each level one after another, as before) and
// on eight, in the same run. The timed part ends with the tube's volume, so the union the host
// defers is paid for inside it. The eight-thread result is compared with the one-thread result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/bench_support.h"
#include "brep/dbsol3d.h"
#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "solids/ny3dsolid.h"

namespace {

struct Tube {
    double dVolume = 0.0;
    AcDbExtents extents;
    bool bValid = false;
};

// The solid in model space (the tube), read as a user's first queries would.
Tube ModelSpaceTube(AcDbDatabase& db)
{
    Tube tube;
    AcDbBlockTableRecord* pModelSpace = nullptr;
    if (acdbOpenObject(pModelSpace, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return tube;
    const AcDbObjectIdArray ids = pModelSpace->entityIds();
    pModelSpace->close();
    for (const AcDbObjectId& id : ids) {
        AcDb3dSolid* pSolid = nullptr;
        if (acdbOpenObject(pSolid, id, AcDb::kForRead) != Acad::eOk)
            continue;
        pSolid->getVolume(tube.dVolume);
        pSolid->getGeomExtents(tube.extents);
        tube.bValid = pSolid->checkValid();
        pSolid->close();
    }
    return tube;
}

double RelativeDifference(double a, double b)
{
    return std::fabs(a - b) / std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

double BoundsDifference(const AcDbExtents& a, const AcDbExtents& b)
{
    const double dSize = std::max(1.0, a.maxPoint().distanceTo(a.minPoint()));
    return std::max(a.minPoint().distanceTo(b.minPoint()), a.maxPoint().distanceTo(b.maxPoint())) / dSize;
}

void BM_CorrugatedSolid(benchmark::State& state)
{
    LoadEnablerOnce();
    const int count = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    setenv("HOSTKIT_UNION_THREADS", std::to_string(threads).c_str(), 1);
    AcGePoint2dArray points;
    for (int i = 0; i < count; ++i)
        points.append(AcGePoint2d(40.0 * i, 30.0 * std::sin(i)));
    Tube tube;
    for (auto _ : state) {
        AcDbDatabase db;
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        Ny3DSolid solid;
        benchmark::DoNotOptimize(solid.BuildCorrugatedSolid(points.asArrayPtr(), count));
        tube = ModelSpaceTube(db);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    unsetenv("HOSTKIT_UNION_THREADS");
    // The one-thread run of each input is the reference of the runs with more threads.
    static std::map<int, Tube> reference;
    if (threads == 1)
        reference[count] = tube;
    state.counters["threads"] = threads;
    state.counters["volume"] = tube.dVolume;
    state.counters["valid"] = tube.bValid ? 1 : 0;
    if (threads != 1 && reference.count(count) != 0) {
        state.counters["volume_rel_diff"] = RelativeDifference(tube.dVolume, reference[count].dVolume);
        state.counters["bounds_rel_diff"] = BoundsDifference(tube.extents, reference[count].extents);
    }
}
BENCHMARK(BM_CorrugatedSolid)
    ->Args({2, 1})
    ->Args({2, 8})
    ->Args({12, 1})
    ->Args({12, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
