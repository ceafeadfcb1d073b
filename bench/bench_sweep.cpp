// The round-profile sweep of a linked solid (a duct's diameter along its run), against Open
// CASCADE's pipe-shell call that makes the same solid, in the same iteration; each side with
// and without its first volume (getVolume; the modeller's adaptive integration at the same
// tolerance). Run with the same diameter every time (as a drawing's ducts repeat theirs: the
// region's face is measured once) and with a new one each time (measured every time).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>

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

// The same solid straight from the modeller: a circle of `diameter` in the plane normal to y,
// swept along the path from the origin along +y.
TopoDS_Shape DirectPipeShell(double diameter)
{
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), diameter / 2.0);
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

// The process's processor time (all threads), beside the wall clock the ratios are taken on.
double CpuSecondsNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// One side's wall and processor time, summed over the iterations.
struct Timed {
    double wall = 0.0, cpu = 0.0;
    std::chrono::steady_clock::time_point wallStart;
    double cpuStart = 0.0;
    void start()
    {
        wallStart = std::chrono::steady_clock::now();
        cpuStart = CpuSecondsNow();
    }
    void stop()
    {
        wall += SecondsSince(wallStart);
        cpu += CpuSecondsNow() - cpuStart;
    }
};

void BM_RoundSweepOverPipeShell(benchmark::State& state)
{
    LoadEnablerOnce();
    AcDbDatabase db;
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    const AcGePoint2d path[] = {AcGePoint2d(0, 0), AcGePoint2d(0, kLength)};
    Timed sweep, sweepVolume, direct, directVolume;
    double dVolume = 0.0;
    const bool newDiameter = state.range(0) != 0;
    // A new diameter stays new across repetitions: the next one up, by one unit in the last place.
    static double lastNewDiameter = kDiameter;
    double diameter = kDiameter;
    for (auto _ : state) {
        if (newDiameter)
            diameter = lastNewDiameter = std::nextafter(lastNewDiameter, 2.0 * kDiameter);
        direct.start();
        const TopoDS_Shape made = DirectPipeShell(diameter);
        direct.stop();
        if (made.IsNull())
            state.SkipWithError("the pipe-shell call failed");
        directVolume.start();
        benchmark::DoNotOptimize(DirectVolume(made));
        directVolume.stop();

        sweep.start();
        Ny3DSolid solid;
        if (solid.SweepRoundProfile(diameter, 0, AcGeMatrix3d(), path, 2) != Acad::eOk)
            state.SkipWithError("the sweep failed");
        sweep.stop();
        sweepVolume.start();
        if (solid.getVolume(dVolume) != Acad::eOk)
            state.SkipWithError("getVolume failed");
        sweepVolume.stop();
    }
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = sweep.wall / direct.wall;
    // The sweep with its first getVolume over the call alone (wall, and processor time), and over
    // the call with its volume.
    state.counters["ratio_volume"] = (sweep.wall + sweepVolume.wall) / direct.wall;
    state.counters["ratio_volume_cpu"] = (sweep.cpu + sweepVolume.cpu) / direct.cpu;
    state.counters["ratio_both_volumes"] = (sweep.wall + sweepVolume.wall) / (direct.wall + directVolume.wall);
    state.counters["direct_us"] = direct.wall / n * 1e6;
    state.counters["sweep_us"] = sweep.wall / n * 1e6;
    state.counters["direct_volume_us"] = directVolume.wall / n * 1e6;
    state.counters["sweep_volume_us"] = sweepVolume.wall / n * 1e6;
    state.counters["volume"] = dVolume;
}
// 0: the same diameter every time; 1: a new one each time.
BENCHMARK(BM_RoundSweepOverPipeShell)->ArgName("new_diameter")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
