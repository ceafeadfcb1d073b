// The round-profile sweep of a linked solid (a duct's diameter along its run), against Open
// CASCADE's pipe-shell call that makes the same solid, in the same iteration; each side with
// and without its first volume (getVolume; the modeller's adaptive integration at the same
// tolerance).
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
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
TopoDS_Shape DirectPipeShell()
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
    if (!pipe.IsDone() || !pipe.MakeSolid())
        return TopoDS_Shape();
    return pipe.Shape();
}

double DirectVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-9);
    return props.Mass();
}

void BM_RoundSweepOverPipeShell(benchmark::State& state)
{
    LoadEnablerOnce();
    AcDbDatabase db;
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    const AcGePoint2d path[] = {AcGePoint2d(0, 0), AcGePoint2d(0, kLength)};
    double dSweep = 0.0, dSweepVolume = 0.0;
    double dDirect = 0.0, dDirectVolume = 0.0;
    double dVolume = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const TopoDS_Shape direct = DirectPipeShell();
        dDirect += SecondsSince(start);
        if (direct.IsNull())
            state.SkipWithError("the pipe-shell call failed");
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DirectVolume(direct));
        dDirectVolume += SecondsSince(start);

        start = std::chrono::steady_clock::now();
        Ny3DSolid solid;
        if (solid.SweepRoundProfile(kDiameter, 0, AcGeMatrix3d(), path, 2) != Acad::eOk)
            state.SkipWithError("the sweep failed");
        dSweep += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        if (solid.getVolume(dVolume) != Acad::eOk)
            state.SkipWithError("getVolume failed");
        dSweepVolume += SecondsSince(start);
    }
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = dSweep / dDirect;
    // The sweep with its first getVolume over the call alone, and over the call with its volume.
    state.counters["ratio_volume"] = (dSweep + dSweepVolume) / dDirect;
    state.counters["ratio_both_volumes"] = (dSweep + dSweepVolume) / (dDirect + dDirectVolume);
    state.counters["direct_us"] = dDirect / n * 1e6;
    state.counters["direct_volume_us"] = dDirectVolume / n * 1e6;
    state.counters["sweep_volume_us"] = dSweepVolume / n * 1e6;
    state.counters["volume"] = dVolume;
}
BENCHMARK(BM_RoundSweepOverPipeShell)->Unit(benchmark::kMicrosecond);

} // namespace
