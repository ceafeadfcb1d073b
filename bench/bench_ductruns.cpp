// Duct runs: what a drawing of 10,000 runs holds in memory once opened and once displayed, what
// a redraw allocates (every operator new of the process is counted), and one run's display
// against emitting the same primitives from a flat array.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "ductrun/torvaduct.h"
#include "flat_emission.h"
#include "gi/gi.h"
#include "gi/girecord.h"

namespace {

std::atomic<long long> gAllocations{0};

} // namespace

void* operator new(std::size_t nBytes)
{
    ++gAllocations;
    if (void* p = std::malloc(nBytes != 0 ? nBytes : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kRuns = 10000;

// A drawer that keeps nothing: it counts what it is given, or in capture mode copies each call
// into a flat array for the reference.
class NullGeometry : public AcGiWorldGeometry {
public:
    Adesk::Boolean circle(const AcGePoint3d&, double, const AcGeVector3d&) const override { return false; }
    Adesk::Boolean circle(const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d&) const override { return false; }
    Adesk::Boolean circularArc(const AcGePoint3d&, double, const AcGeVector3d&, const AcGeVector3d&, double,
                               AcGi::ArcType) const override
    {
        return false;
    }
    Adesk::Boolean circularArc(const AcGePoint3d& s, const AcGePoint3d& m, const AcGePoint3d& e,
                               AcGi::ArcType) const override
    {
        m_dSum += s.x + m.y + e.z;
        if (m_pFlat != nullptr) {
            m_pFlat->calls.push_back({true, static_cast<int>(m_pFlat->points.size()), 3});
            m_pFlat->points.insert(m_pFlat->points.end(), {s, m, e});
        }
        return false;
    }
    Adesk::Boolean polyline(Adesk::UInt32 n, const AcGePoint3d* p, const AcGeVector3d*, Adesk::Int64) const override
    {
        m_dSum += p[0].x + p[n - 1].y;
        if (m_pFlat != nullptr) {
            m_pFlat->calls.push_back({false, static_cast<int>(m_pFlat->points.size()), static_cast<int>(n)});
            m_pFlat->points.insert(m_pFlat->points.end(), p, p + n);
        }
        return false;
    }
    Adesk::Boolean polygon(Adesk::UInt32, const AcGePoint3d*) const override { return false; }
    Adesk::Boolean mesh(Adesk::UInt32, Adesk::UInt32, const AcGePoint3d*, const AcGiEdgeData*, const AcGiFaceData*,
                        const void*, bool) const override
    {
        return false;
    }
    Adesk::Boolean shell(Adesk::UInt32, const AcGePoint3d*, Adesk::UInt32, const Adesk::Int32*, const AcGiEdgeData*,
                         const AcGiFaceData*, const void*, const void*, bool) const override
    {
        return false;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                        const ACHAR*) const override
    {
        return false;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, const ACHAR*, Adesk::Int32,
                        Adesk::Boolean, const AcGiTextStyle&) const override
    {
        return false;
    }
    Adesk::Boolean draw(AcGiDrawable*) const override { return false; }

    mutable double m_dSum = 0.0;
    FlatDrawing* m_pFlat = nullptr;
};

class NullTraits : public AcGiSubEntityTraits {
public:
    void setColor(Adesk::UInt16 color) override { m_color = color; }
    Adesk::UInt16 color() const override { return m_color; }
    void setLayer(const AcDbObjectId&) override {}
    AcDbObjectId layerId() const override { return AcDbObjectId(); }
    void setLayerName(const ACHAR*) override {}
    const ACHAR* layerName() const override { return ACRX_T("0"); }
    void setLineWeight(int) override {}
    int lineWeight() const override { return -1; }
    void setSelectionMarker(Adesk::Int64) override {}
    void setFillType(int) override {}

private:
    Adesk::UInt16 m_color = AcDb::kColorByLayer;
};

class NullContext : public AcGiContext {
public:
    AcDbDatabase* database() const override { return nullptr; }
    bool isDragging() const override { return false; }
};

class NullDraw : public AcGiWorldDraw {
public:
    AcGiRegenType::Type regenType() const override { return AcGiRegenType::kAcGiStandardDisplay; }
    AcGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    AcGiWorldGeometry& geometry() const override { return m_geometry; }
    AcGiContext* context() override { return &m_context; }
    const AcGiContext* context() const override { return &m_context; }

    mutable NullTraits m_traits;
    mutable NullGeometry m_geometry;
    NullContext m_context;
};

// Run i of the drawing: types 0, 1 and 2 in turn, 1 to 20 sections of 48 in all, width 24.
TorvaDuct* NewRun(int i)
{
    auto* pRun = new TorvaDuct;
    const int nSections = 1 + i % 20;
    const double L = 48.0;
    pRun->m_iRunType = i % 3;
    pRun->m_dDuctLength = L;
    pRun->m_dDuctWidth = 24.0;
    pRun->m_dMinThroat = 2.0;
    pRun->m_dMaxThroat = 12.0;
    pRun->m_iElbowType = i % 2;
    pRun->m_ptStart = AcGePoint3d(0, 100.0 * i, 0);
    pRun->m_vecDirection = AcGeVector3d(1, 0, 0);
    const double dAlong = L * nSections + 20.0;
    pRun->m_ptCursor = pRun->m_ptStart +
                       (pRun->m_iRunType == 0 ? AcGeVector3d(dAlong, 0, 0) : AcGeVector3d(dAlong / 2, dAlong / 2, 0));
    return pRun;
}

AcDbObjectId Append(AcDbDatabase& db, AcDbEntity* pEntity)
{
    AcDbBlockTableRecord* pSpace = nullptr;
    acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    pSpace->appendAcDbEntity(id, pEntity);
    pSpace->close();
    pEntity->close();
    return id;
}

// A drawing of kRuns entities made by `make`, saved to a file of its own.
std::string SaveDrawing(const char* stem, const std::function<AcDbEntity*(int)>& make)
{
    const std::string path = "/tmp/bench_" + std::string(stem) + "_" + std::to_string(::getpid()) + ".drw";
    AcDbDatabase db;
    for (int i = 0; i < kRuns; ++i)
        Append(db, make(i));
    db.saveAs(path.c_str());
    return path;
}

double HeapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes()
{
    malloc_trim(0);
    long nPages = 0;
    long nResident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> nPages >> nResident;
    return static_cast<double>(nResident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

std::vector<AcDbObjectId> ModelSpaceIds(AcDbDatabase& db)
{
    AcDbBlockTableRecord* pSpace = nullptr;
    acdbOpenObject(pSpace, db.modelSpaceId(), AcDb::kForRead);
    const AcDbObjectIdArray ids = pSpace->entityIds();
    pSpace->close();
    return std::vector<AcDbObjectId>(ids.begin(), ids.end());
}

// Draws every entity once; answers the allocations the draw calls made (opening and closing
// the entities not counted).
long long DrawAll(const std::vector<AcDbObjectId>& ids, NullDraw& draw)
{
    long long nAllocations = 0;
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* pEntity = nullptr;
        if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const long long nBefore = gAllocations.load();
        pEntity->worldDraw(&draw);
        nAllocations += gAllocations.load() - nBefore;
        pEntity->close();
    }
    return nAllocations;
}

struct MemoryFigures {
    double dHeapOpen = 0, dHeapShown = 0, dRssOpen = 0, dRssShown = 0, dRecord = 0;
    long long nFirstDrawAllocations = 0, nRedrawAllocations = 0, nThirdDrawAllocations = 0;
};

MemoryFigures MeasureDrawing(const std::string& path)
{
    MemoryFigures f;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    f.dRecord = static_cast<double>(file.tellg()) / kRuns;
    const double dHeap0 = HeapInUse();
    const double dRss0 = ResidentBytes();
    {
        AcDbDatabase db(false);
        db.readDwgFile(path.c_str());
        f.dHeapOpen = (HeapInUse() - dHeap0) / kRuns;
        f.dRssOpen = (ResidentBytes() - dRss0) / kRuns;
        const std::vector<AcDbObjectId> ids = ModelSpaceIds(db);
        NullDraw draw;
        f.nFirstDrawAllocations = DrawAll(ids, draw);
        f.dHeapShown = (HeapInUse() - dHeap0) / kRuns;
        f.dRssShown = (ResidentBytes() - dRss0) / kRuns;
        f.nRedrawAllocations = DrawAll(ids, draw);
        f.nThirdDrawAllocations = DrawAll(ids, draw);
        benchmark::DoNotOptimize(draw.m_geometry.m_dSum);
    }
    std::remove(path.c_str());
    return f;
}

void BM_DrawingOf10000Runs(benchmark::State& state)
{
    TorvaDuct::rxInit();
    acrxBuildClassHierarchy();
    // The reference: a drawing of as many host lines, opened and shown the same way.
    const std::string linesPath =
        SaveDrawing("lines", [](int i) { return new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(100, i, 0)); });
    const std::string runsPath = SaveDrawing("runs", [](int i) { return NewRun(i); });
    MemoryFigures lines;
    MemoryFigures runs;
    for (auto _ : state) {
        lines = MeasureDrawing(linesPath);
        runs = MeasureDrawing(runsPath);
    }
    state.counters["run_heap_open_B"] = runs.dHeapOpen;
    state.counters["run_heap_shown_B"] = runs.dHeapShown;
    state.counters["run_rss_open_B"] = runs.dRssOpen;
    state.counters["run_rss_shown_B"] = runs.dRssShown;
    state.counters["run_file_B"] = runs.dRecord;
    state.counters["line_heap_open_B"] = lines.dHeapOpen;
    state.counters["line_rss_open_B"] = lines.dRssOpen;
    state.counters["line_file_B"] = lines.dRecord;
    state.counters["first_draw_allocs_per_run"] = static_cast<double>(runs.nFirstDrawAllocations) / kRuns;
    state.counters["redraw_allocs_per_run"] = static_cast<double>(runs.nRedrawAllocations) / kRuns;
    state.counters["third_draw_allocs_per_run"] = static_cast<double>(runs.nThirdDrawAllocations) / kRuns;
    state.counters["sizeof_run_B"] = sizeof(TorvaDuct);
}
BENCHMARK(BM_DrawingOf10000Runs)->Iterations(1)->Unit(benchmark::kMillisecond);

// One run laid out once, its primitives captured as calls into a flat array.
struct Sample {
    TorvaDuct run;
    FlatDrawing flat;
};

void MakeSample(Sample& s, int iRunType, int nSections)
{
    s.run.m_iRunType = iRunType;
    s.run.m_dDuctLength = 48.0;
    s.run.m_dDuctWidth = 24.0;
    s.run.m_dMinThroat = 2.0;
    s.run.m_dMaxThroat = 12.0;
    s.run.m_iElbowType = 1;
    s.run.m_vecDirection = AcGeVector3d(1, 0, 0);
    const double dAlong = 48.0 * nSections + 20.0;
    s.run.m_ptCursor = iRunType == 0 ? AcGePoint3d(dAlong, 0, 0) : AcGePoint3d(dAlong / 2, dAlong / 2, 0);
    NullDraw capture;
    capture.m_geometry.m_pFlat = &s.flat;
    s.run.worldDraw(&capture);
}

// The drawer a display goes through: the host's recording drawer, emptied after each draw as a
// host does once it has taken the recording; or a drawer that keeps nothing, which leaves the
// run's own layout work in view.
struct Recording {
    HostRecordingDraw draw;
    double Sum() { return static_cast<double>(draw.primitives().size()); }
    void Taken() { draw.clear(); }
};
struct Discarding {
    NullDraw draw;
    double Sum() { return draw.m_geometry.m_dSum; }
    void Taken() {}
};

// The run's display and the flat emission in alternating batches of the same iteration, so that
// a change in the machine's load falls on both: the counters are the time of each per draw and
// their ratio. A changed run has its picked point moved by a hair before every draw, so that
// each display lays it out.
template <class Sink>
void BM_WorldDrawAgainstFlat(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 64;
    Sample s;
    MakeSample(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool bChanged = state.range(2) != 0;
    Sink sink;
    Clock::duration drawTime{};
    Clock::duration flatTime{};
    long long nDraws = 0;
    long long nDrawAllocations = 0;
    for (auto _ : state) {
        const long long nAllocs0 = gAllocations.load();
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            if (bChanged)
                s.run.m_ptCursor.x += i % 2 == 0 ? 1e-9 : -1e-9;
            s.run.worldDraw(&sink.draw);
            benchmark::DoNotOptimize(sink.Sum());
            sink.Taken();
        }
        const Clock::time_point t1 = Clock::now();
        nDrawAllocations += gAllocations.load() - nAllocs0;
        for (int i = 0; i < kBatch; ++i) {
            EmitFlat(s.flat, sink.draw);
            benchmark::DoNotOptimize(sink.Sum());
            sink.Taken();
        }
        const Clock::time_point t2 = Clock::now();
        drawTime += t1 - t0;
        flatTime += t2 - t1;
        nDraws += kBatch;
    }
    const double dDraw = std::chrono::duration<double, std::nano>(drawTime).count() / static_cast<double>(nDraws);
    const double dFlat = std::chrono::duration<double, std::nano>(flatTime).count() / static_cast<double>(nDraws);
    state.counters["worldDraw_ns"] = dDraw;
    state.counters["flat_ns"] = dFlat;
    state.counters["ratio"] = dDraw / dFlat;
    state.counters["primitives"] = static_cast<double>(s.flat.calls.size());
    if (std::is_same<Sink, Discarding>::value)
        state.counters["allocs_per_draw"] = static_cast<double>(nDrawAllocations) / static_cast<double>(nDraws);
}

// {run type, sections, changed}: a straight run of 20 sections, a one-turn and a two-turn run of
// 20, unchanged and changed before every draw.
void RunShapes(benchmark::internal::Benchmark* b)
{
    for (int bChanged : {0, 1})
        b->Args({0, 20, bChanged})->Args({1, 20, bChanged})->Args({2, 20, bChanged});
}
BENCHMARK_TEMPLATE(BM_WorldDrawAgainstFlat, Recording)->Apply(RunShapes);
BENCHMARK_TEMPLATE(BM_WorldDrawAgainstFlat, Discarding)->Apply(RunShapes);

} // namespace
