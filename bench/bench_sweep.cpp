// The round-profile sweep of a linked solid (a duct's diameter along its run), against Open
// CASCADE's pipe-shell call that makes the same solid, in the same iteration.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include "bench/bench_support.h"
#include "db/dbdatabase.h"
#include "solids/ny3dsolid.h"

namespace {

constexpr double kDiameter = 12.0;
constexpr double kLength = 60.0;

// The same solid straight from the modeller: a circle of the diameter in the plane normal to y,
// swept along the path from the origin along +y.
bool DirectPipeShell()
{
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), kDiameter / 2.0);
    const TopoDS_Wire profile = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
    const TopoDS_Wire spine =
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0, kLength, 0)).Edge()).Wire();
    BRepOffsetAPI_MakePipeShell pipe(spine);
    pipe.SetMode(Standard_False);
    pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);
    pipe.Add(profile, Standard_False, Standard_False);
    pipe.Build();
    return pipe.IsDone() && pipe.MakeSolid() && !pipe.Shape().IsNull();
}

void BM_RoundSweepOverPipeShell(benchmark::State& state)
{
    LoadEnablerOnce();
    AcDbDatabase db;
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    const AcGePoint2d path[] = {AcGePoint2d(0, 0), AcGePoint2d(0, kLength)};
    double dSweep = 0.0;
    double dDirect = 0.0;
    double dVolume = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DirectPipeShell());
        dDirect += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        Ny3DSolid solid;
        if (solid.SweepRoundProfile(kDiameter, 0, AcGeMatrix3d(), path, 2) != Acad::eOk)
            state.SkipWithError("the sweep failed");
        dSweep += SecondsSince(start);
        solid.getVolume(dVolume);
    }
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    state.counters["ratio"] = dSweep / dDirect;
    state.counters["direct_us"] = dDirect / static_cast<double>(state.iterations()) * 1e6;
    state.counters["volume"] = dVolume;
}
BENCHMARK(BM_RoundSweepOverPipeShell)->Unit(benchmark::kMicrosecond);

} // namespace
