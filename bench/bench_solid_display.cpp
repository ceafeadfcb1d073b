// Drawing a solid: a redraw of an unchanged solid replays the drawing kept with its body; the
// first draw after a change meshes the body. Reference: drawing a generic fitting of four
// shells into the same drawer, in the same run. Allocations are counted per draw, into the
// host's recorder (which stores every primitive) and into a drawer that only counts them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "bench/bench_support.h"
#include "brep/dbsol3d.h"
#include "fittings/genfitting.h"
#include "gi/girecord.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void MakeFitting(SAGenFitting& fitting)
{
    for (int m = 0; m < 4; ++m) {
        auto* mesh = new FitMesh;
        mesh->SetSize(16, 'M', 'S');
        for (int c = 0; c < 8; ++c) {
            mesh->SetPoint(0, c, m, c, 0);
            mesh->SetPoint(1, c, m, c, 1);
        }
        fitting.m_data.meshes.Insert(mesh);
    }
}

// A drawer that counts primitives and keeps nothing: what drawing costs the entity itself.
class CountingGeometry : public AcGiWorldGeometry {
public:
    mutable std::size_t count = 0;
    Adesk::Boolean circle(const AcGePoint3d&, double, const AcGeVector3d&) const override { return ++count, true; }
    Adesk::Boolean circle(const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&) const override
    {
        return ++count, true;
    }
    Adesk::Boolean circularArc(const AcGePoint3d&, double, const AcGeVector3d&, const AcGeVector3d&, double,
                               AcGi::ArcType) const override
    {
        return ++count, true;
    }
    Adesk::Boolean circularArc(const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&, AcGi::ArcType) const override
    {
        return ++count, true;
    }
    Adesk::Boolean polyline(Adesk::UInt32, const AcGePoint3d*, const AcGeVector3d*, Adesk::Int64) const override
    {
        return ++count, true;
    }
    Adesk::Boolean polygon(Adesk::UInt32, const AcGePoint3d*) const override { return ++count, true; }
    Adesk::Boolean mesh(Adesk::UInt32, Adesk::UInt32, const AcGePoint3d*, const AcGiEdgeData*, const AcGiFaceData*,
                        const void*, bool) const override
    {
        return ++count, true;
    }
    Adesk::Boolean shell(Adesk::UInt32, const AcGePoint3d*, Adesk::UInt32, const Adesk::Int32*, const AcGiEdgeData*,
                         const AcGiFaceData*, const void*, const void*, bool) const override
    {
        return ++count, true;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                        const ACHAR*) const override
    {
        return ++count, true;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, const ACHAR*, Adesk::Int32,
                        Adesk::Boolean, const AcGiTextStyle&) const override
    {
        return ++count, true;
    }
    Adesk::Boolean draw(AcGiDrawable*) const override { return true; }
};

class CountingDraw : public AcGiWorldDraw, private AcGiContext {
public:
    AcGiRegenType::Type regenType() const override { return AcGiRegenType::kAcGiStandardDisplay; }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_recorder.subEntityTraits(); }
    AcGiWorldGeometry& geometry() const override { return m_geometry; }
    AcGiContext* context() override { return this; }
    const AcGiContext* context() const override { return this; }
    AcDbDatabase* database() const override { return nullptr; }
    bool isDragging() const override { return false; }
    void clear() { m_geometry.count = 0; }
    std::size_t primitiveCount() const { return m_geometry.count; }

private:
    mutable CountingGeometry m_geometry;
    HostRecordingDraw m_recorder; // its traits only
};

struct Recorder : HostRecordingDraw {
    std::size_t primitiveCount() const { return primitives().size(); }
    // What a redraw copies into the recording.
    std::size_t pointCount() const
    {
        std::size_t n = 0;
        for (const HostPrimitive& p : primitives())
            n += p.points.size();
        return n;
    }
};

// One figure: an entity made by `make`, drawn into a `Drawer` again and again; with
// `changeEachTime` its shape is touched before every draw, so that nothing kept can be replayed.
template <typename Entity, void (*make)(Entity&), typename Drawer, bool changeEachTime>
void BM_Draw(benchmark::State& state)
{
    Entity entity;
    make(entity);
    Drawer drawer;
    AcGeMatrix3d identity;
    long allocations = 0;
    std::size_t primitives = 0;
    for (auto _ : state) {
        if (changeEachTime) {
            state.PauseTiming();
            entity.transformBy(identity); // a new shape: the drawing is made again
            state.ResumeTiming();
        }
        drawer.clear();
        const long before = gAllocations.load();
        entity.worldDraw(&drawer);
        allocations += gAllocations.load() - before;
        primitives = drawer.primitiveCount();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["primitives"] = static_cast<double>(primitives);
    if constexpr (std::is_same_v<Drawer, Recorder>)
        state.counters["points"] = static_cast<double>(drawer.pointCount());
}

BENCHMARK(BM_Draw<SAGenFitting, MakeFitting, Recorder, false>)->Name("BM_DrawGenericFitting");
BENCHMARK(BM_Draw<SAGenFitting, MakeFitting, CountingDraw, false>)->Name("BM_DrawGenericFittingUnrecorded");
BENCHMARK(BM_Draw<AcDb3dSolid, MakeDuctSolid, Recorder, false>)->Name("BM_RedrawUnchangedSolid");
BENCHMARK(BM_Draw<AcDb3dSolid, MakeDuctSolid, CountingDraw, false>)->Name("BM_RedrawUnchangedSolidUnrecorded");
BENCHMARK(BM_Draw<AcDb3dSolid, MakeDuctSolid, Recorder, true>)->Name("BM_DrawChangedSolid");

} // namespace
