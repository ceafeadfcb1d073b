// The corrugated solid along a smoothed path: the largest input (12 points) a person waits for.
// The timed part ends with the tube's volume, so a union the host defers is paid for inside it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "db/dbdatabase.h"
#include "db/dbsymtb.h"
#include "brep/dbsol3d.h"
#include "module/entrypoint.h"
#include "solids/ny3dsolid.h"

namespace {

// Volume of the solids in model space (the tube), read as a user's first query would.
double ModelSpaceSolidVolume(AcDbDatabase& db)
{
    double dTotal = 0.0;
    AcDbBlockTableRecord* pModelSpace = nullptr;
    if (acdbOpenObject(pModelSpace, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return dTotal;
    const AcDbObjectIdArray ids = pModelSpace->entityIds();
    pModelSpace->close();
    for (const AcDbObjectId& id : ids) {
        AcDb3dSolid* pSolid = nullptr;
        if (acdbOpenObject(pSolid, id, AcDb::kForRead) != Acad::eOk)
            continue;
        double dVolume = 0.0;
        if (pSolid->getVolume(dVolume) == Acad::eOk)
            dTotal += dVolume;
        pSolid->close();
    }
    return dTotal;
}

void BM_CorrugatedSolid(benchmark::State& state)
{
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    const int count = static_cast<int>(state.range(0));
    AcGePoint2dArray points;
    for (int i = 0; i < count; ++i)
        points.append(AcGePoint2d(40.0 * i, 30.0 * std::sin(i)));
    double dVolume = 0.0;
    for (auto _ : state) {
        AcDbDatabase db;
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        Ny3DSolid solid;
        benchmark::DoNotOptimize(solid.BuildCorrugatedSolid(points.asArrayPtr(), count));
        dVolume = ModelSpaceSolidVolume(db);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    state.counters["volume"] = dVolume;
}
BENCHMARK(BM_CorrugatedSolid)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
