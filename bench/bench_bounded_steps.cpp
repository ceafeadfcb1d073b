// Modelling steps on a body made in memory and on the same body read from its bytes (whose steps
// run in a child process with a time limit), each against the same modeller calls the step makes,
// made directly on the same shape in the same iteration.
#include <benchmark/benchmark.h>

#include <memory>

#include <functional>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <gp_Ax2.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <gp_Pln.hxx>

#include "bench/bench_support.h"
#include "brep/brepbody.h"
#include "brep/dbsol3d.h"
#include "db/dbtaggedfiler.h"
#include "gi/girecord.h"

namespace {

std::unique_ptr<AcDb3dSolid> DuctSolid()
{
    auto solid = std::make_unique<AcDb3dSolid>();
    MakeDuctSolid(*solid);
    return solid;
}

// Adds the time `step` takes to `total`.
template <typename Step>
void AddTime(double& total, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    total += SecondsSince(start);
}

// The solid as it reads back from its record: a body from outside.
std::unique_ptr<AcDb3dSolid> ReadBack(AcDb3dSolid& solid)
{
    HostMemoryFiler filer;
    solid.dwgOutFields(&filer);
    filer.rewind();
    auto read = std::make_unique<AcDb3dSolid>();
    read->dwgInFields(&filer);
    read->checkValid(); // the checks of a read body, once, outside the measured steps
    return read;
}

const AcGePoint3d kSectionAt(0, 20, 0);
const AcGeVector3d kSectionNormal(0, 1, 0);

// The section's calls: the bounds, a plane face across them, the common part and its area.
double DirectSectionArea(const TopoDS_Shape& shape)
{
    AcDbExtents ext;
    hostbrep::shapeExtents(shape, ext);
    const double size = ext.maxPoint().distanceTo(ext.minPoint()) + 1.0;
    const gp_Pln plane(gp_Pnt(kSectionAt.x, kSectionAt.y, kSectionAt.z), gp_Dir(0, 1, 0));
    BRepAlgoAPI_Common common(shape, BRepBuilderAPI_MakeFace(plane, -size, size, -size, size).Face());
    return hostbrep::countSubShapes(common.Shape(), TopAbs_FACE) == 0 ? 0.0 : hostbrep::shapeArea(common.Shape());
}

TopoDS_Shape CutterShape() { return BRepPrimAPI_MakeBox(gp_Pnt(-3, 30, -3), 6, 6, 6).Shape(); }

// The subtraction's calls: the cut with the host's options and the check of what it made.
bool DirectSubtract(const TopoDS_Shape& shape, const TopoDS_Shape& cutter)
{
    BRepAlgoAPI_Cut cut;
    hostbrep::runBoolean(cut, shape, cutter);
    TopoDS_Shape result;
    return cut.IsDone() && hostbrep::solidResult(cut.Shape(), result) && hostbrep::isValidShape(result);
}

std::unique_ptr<AcDb3dSolid> Cutter()
{
    auto box = std::make_unique<AcDb3dSolid>();
    box->createBox(6, 6, 6);
    box->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 33, 0)));
    return box;
}

void Report(benchmark::State& state, double dHere, double dRead, double dDirect)
{
    state.counters["made_in_memory_over_direct"] = dHere / dDirect;
    state.counters["read_over_direct"] = dRead / dDirect;
    state.counters["direct_ms"] = dDirect / static_cast<double>(state.iterations()) * 1e3;
}

void BM_SectionArea(benchmark::State& state)
{
    auto made = DuctSolid();
    auto read = ReadBack(*made);
    const TopoDS_Shape shape = made->body()->shape();
    double dHere = 0.0, dRead = 0.0, dDirect = 0.0;
    for (auto _ : state) {
        double area = 0.0;
        AddTime(dDirect, [&] { benchmark::DoNotOptimize(DirectSectionArea(shape)); });
        AddTime(dHere, [&] {
            if (made->getSectionArea(kSectionAt, kSectionNormal, area) != Acad::eOk)
                state.SkipWithError("the section failed");
        });
        AddTime(dRead, [&] {
            if (read->getSectionArea(kSectionAt, kSectionNormal, area) != Acad::eOk)
                state.SkipWithError("the section of the read body failed");
        });
    }
    Report(state, dHere, dRead, dDirect);
}
BENCHMARK(BM_SectionArea)->Unit(benchmark::kMillisecond);

void BM_Subtract(benchmark::State& state)
{
    auto original = DuctSolid();
    const TopoDS_Shape cutter = CutterShape();
    double dHere = 0.0, dRead = 0.0, dDirect = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = DuctSolid();
        auto read = ReadBack(*original);
        auto tool1 = Cutter();
        auto tool2 = Cutter();
        const TopoDS_Shape shape = made->body()->shape();
        state.ResumeTiming();
        AddTime(dDirect, [&] { benchmark::DoNotOptimize(DirectSubtract(shape, cutter)); });
        AddTime(dHere, [&] {
            if (made->booleanOper(AcDb::kBoolSubtract, tool1.get()) != Acad::eOk)
                state.SkipWithError("the subtraction failed");
        });
        AddTime(dRead, [&] {
            if (read->booleanOper(AcDb::kBoolSubtract, tool2.get()) != Acad::eOk)
                state.SkipWithError("the subtraction from the read body failed");
        });
    }
    Report(state, dHere, dRead, dDirect);
}
BENCHMARK(BM_Subtract)->Unit(benchmark::kMillisecond);

// A step that leaves what it found with the body (measures, bounds) or changes it (a move) is
// timed on a fresh body each iteration: one made in memory, and one read back from its record
// with the checks of a read body run before the clock starts.
void BoundedStepRow(benchmark::State& state, const std::function<void(const TopoDS_Shape&)>& direct,
                    const std::function<bool(AcDb3dSolid&)>& step)
{
    auto original = DuctSolid();
    double dHere = 0.0, dRead = 0.0, dDirect = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = DuctSolid();
        auto read = ReadBack(*original);
        const TopoDS_Shape shape = made->body()->shape();
        state.ResumeTiming();
        AddTime(dDirect, [&] { direct(shape); });
        AddTime(dHere, [&] {
            if (!step(*made))
                state.SkipWithError("the step failed");
        });
        AddTime(dRead, [&] {
            if (!step(*read))
                state.SkipWithError("the step on the read body failed");
        });
    }
    Report(state, dHere, dRead, dDirect);
}

const AcGeVector3d kTowardViewer(1, 1, 1);
const AcGeVector3d kViewUp(-1, -1, 2);

// The outline's calls: the hidden-line algorithm along the view and its outline edges, seen and hidden.
void DirectOutline(const TopoDS_Shape& shape)
{
    const AcGeVector3d right = kViewUp.crossProduct(kTowardViewer);
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shape);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp::Origin(), gp_Dir(kTowardViewer.x, kTowardViewer.y, kTowardViewer.z),
                                             gp_Dir(right.x, right.y, right.z))));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape result(algo);
    for (const bool visible : {true, false})
        benchmark::DoNotOptimize(result.CompoundOfEdges(HLRBRep_OutLine, visible, Standard_True));
}

// The outline is found anew at each viewport draw, so it is timed on the same bodies.
void BM_Silhouette(benchmark::State& state)
{
    auto made = DuctSolid();
    auto read = ReadBack(*made);
    const TopoDS_Shape shape = made->body()->shape();
    double dHere = 0.0, dRead = 0.0, dDirect = 0.0;
    for (auto _ : state) {
        HostRecordingDraw here, there;
        here.setView(kTowardViewer, kViewUp);
        there.setView(kTowardViewer, kViewUp);
        AddTime(dDirect, [&] { DirectOutline(shape); });
        AddTime(dHere, [&] { made->viewportDraw(&here); });
        AddTime(dRead, [&] { read->viewportDraw(&there); });
        if (here.primitives().empty() || there.primitives().size() != here.primitives().size())
            state.SkipWithError("the outlines differ");
    }
    Report(state, dHere, dRead, dDirect);
}
BENCHMARK(BM_Silhouette)->Unit(benchmark::kMillisecond);

void BM_MassProps(benchmark::State& state)
{
    BoundedStepRow(
        state,
        [](const TopoDS_Shape& shape) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            benchmark::DoNotOptimize(props.Mass());
        },
        [](AcDb3dSolid& solid) {
            HostMassProps props;
            return solid.getMassProps(props) == Acad::eOk;
        });
}
BENCHMARK(BM_MassProps)->Unit(benchmark::kMillisecond);

void BM_Area(benchmark::State& state)
{
    BoundedStepRow(
        state, [](const TopoDS_Shape& shape) { benchmark::DoNotOptimize(hostbrep::shapeArea(shape)); },
        [](AcDb3dSolid& solid) {
            double area = 0.0;
            return solid.getArea(area) == Acad::eOk;
        });
}
BENCHMARK(BM_Area)->Unit(benchmark::kMillisecond);

void BM_Extents(benchmark::State& state)
{
    BoundedStepRow(
        state,
        [](const TopoDS_Shape& shape) {
            AcDbExtents extents;
            benchmark::DoNotOptimize(hostbrep::shapeExtents(shape, extents));
        },
        [](AcDb3dSolid& solid) {
            AcDbExtents extents;
            return solid.getGeomExtents(extents) == Acad::eOk;
        });
}
BENCHMARK(BM_Extents)->Unit(benchmark::kMillisecond);

const AcGeMatrix3d kMove = AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0));

void BM_Move(benchmark::State& state)
{
    BoundedStepRow(
        state,
        [](const TopoDS_Shape& shape) {
            gp_Trsf trsf;
            trsf.SetTranslation(gp_Vec(5, 0, 0));
            benchmark::DoNotOptimize(BRepBuilderAPI_Transform(shape, trsf, Standard_True).Shape());
        },
        [](AcDb3dSolid& solid) { return solid.transformBy(kMove) == Acad::eOk; });
}
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond);

// Reading a solid's record from a drawing tries its body block in the reading helper first; a
// copy (a clone) does not. Same record, same iteration.
void BM_ReadRecord(benchmark::State& state)
{
    auto made = DuctSolid();
    HostMemoryFiler written;
    made->dwgOutFields(&written);
    double dFile = 0.0, dCopy = 0.0;
    for (auto _ : state) {
        HostMemoryFiler fromFile(nullptr, AcDb::kFileFiler);
        fromFile.setBuffer(written.buffer());
        HostMemoryFiler fromCopy(nullptr, AcDb::kCopyFiler);
        fromCopy.setBuffer(written.buffer());
        AcDb3dSolid a, b;
        AddTime(dFile, [&] {
            if (a.dwgInFields(&fromFile) != Acad::eOk)
                state.SkipWithError("the read failed");
        });
        AddTime(dCopy, [&] {
            if (b.dwgInFields(&fromCopy) != Acad::eOk)
                state.SkipWithError("the copy failed");
        });
    }
    state.counters["file_over_copy"] = dFile / dCopy;
    state.counters["copy_us"] = dCopy / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_ReadRecord);

} // namespace
