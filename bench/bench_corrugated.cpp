// The corrugated solid along a smoothed path: the largest input (12 points) a person waits for.
#include <benchmark/benchmark.h>

#include <cmath>

#include "db/dbdatabase.h"
#include "module/entrypoint.h"
#include "solids/ny3dsolid.h"

namespace {

void BM_CorrugatedSolid(benchmark::State& state)
{
    acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    const int count = static_cast<int>(state.range(0));
    AcGePoint2dArray points;
    for (int i = 0; i < count; ++i)
        points.append(AcGePoint2d(40.0 * i, 30.0 * std::sin(i)));
    for (auto _ : state) {
        AcDbDatabase db;
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        Ny3DSolid solid;
        benchmark::DoNotOptimize(solid.BuildCorrugatedSolid(points.asArrayPtr(), count));
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
}
BENCHMARK(BM_CorrugatedSolid)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
