// How a solid's deferred unions are fused: pairwise level by level, the fuses of one level side
// by side, each fuse meeting only the solids its operand reaches.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <system_error>
#include <thread>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include "brep/brepthreads.h"
#include "brep/brepunion.h"

using namespace hostbrep;

namespace {

Bnd_Box boundsOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    box.SetGap(1e-7 * (1.0 + std::sqrt(box.IsVoid() ? 0.0 : box.SquareExtent())));
    return box;
}

// Union of `addition` into `body`. Only the solids of the body whose bounds reach the addition
// take part in the fuse; the others stay as they are. A body that grows ring by ring thus
// costs each union a few neighbours instead of the whole body. The fused part is checked unless
// the caller checks the finished body instead (`checkEach` false).
Acad::ErrorStatus uniteLocally(const TopoDS_Shape& body, const TopoDS_Shape& addition, TopoDS_Shape& result,
                               bool checkEach = true, bool parallelInside = true)
{
    const Bnd_Box reach = boundsOf(addition);
    BRep_Builder builder;
    TopoDS_Compound near, far;
    builder.MakeCompound(near);
    builder.MakeCompound(far);
    int nearCount = 0;
    int farCount = 0;
    for (TopExp_Explorer ex(body, TopAbs_SOLID); ex.More(); ex.Next()) {
        if (boundsOf(ex.Current()).IsOut(reach)) {
            builder.Add(far, ex.Current());
            ++farCount;
        } else {
            builder.Add(near, ex.Current());
            ++nearCount;
        }
    }
    TopoDS_Shape merged = addition;
    if (nearCount > 0) {
        BRepAlgoAPI_Fuse op;
        runBoolean(op,
                   nearCount == 1 ? TopoDS_Shape(TopExp_Explorer(near, TopAbs_SOLID).Current()) : TopoDS_Shape(near),
                   addition, parallelInside);
        if (!op.IsDone() || op.HasErrors())
            return Acad::eGeneralModelingFailure;
        if (!solidResult(op.Shape(), merged) || (checkEach && !isValidShape(merged)))
            return Acad::eGeneralModelingFailure;
    }
    if (farCount == 0) {
        result = merged;
        return Acad::eOk;
    }
    for (TopExp_Explorer ex(merged, TopAbs_SOLID); ex.More(); ex.Next())
        builder.Add(far, ex.Current());
    result = far;
    return Acad::eOk;
}

// Workers for the fuses of one level: the machine's cores, at most eight (each fuse also runs
// its own steps in parallel). HOSTKIT_UNION_THREADS sets another bound (the benchmarks compare
// thread counts in one run, so it is read at each union).
unsigned unionThreads()
{
    unsigned n = std::min(8u, modellerThreads());
    if (const char* setting = std::getenv("HOSTKIT_UNION_THREADS")) {
        const long wanted = std::strtol(setting, nullptr, 10);
        if (wanted >= 1 && wanted <= 64)
            n = static_cast<unsigned>(wanted);
    }
    return modellerThreads() < 2 ? 1u : n;
}

// Runs task(0) .. task(count - 1) on at most `threads` threads and waits for all of them; what
// threads could not start leave their share to the others. Tasks must not throw (they run guarded).
void runBounded(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task)
{
    const std::size_t workers = std::min<std::size_t>(count, threads);
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::thread> pool;
    try {
        for (std::size_t w = 1; w < workers; ++w)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& t : pool)
        t.join();
}

// Union of all the shapes, fused pairwise level by level: each fuse meets bodies of similar size,
// so a long row of rings costs about log2(n) passes over the body instead of n. The shapes come
// in order along their path and each meets only its neighbours, so the fuses of one level share
// nothing and run side by side; a level with fewer fuses than workers lets each fuse run its
// own steps in parallel. Only the finished body is checked (checking every level's bodies cost
// a fifth of the union); a fault found there has the caller unite one by one. A single fuse of
// every shape at once was measured to lose pieces of such rows (2% of a corrugated tube's
// volume), so it is not used.
Acad::ErrorStatus uniteBalanced(std::vector<TopoDS_Shape> shapes, TopoDS_Shape& result)
{
    while (shapes.size() > 1) {
        const std::size_t pairs = shapes.size() / 2;
        const unsigned threads = unionThreads();
        const bool parallelInside = pairs < threads;
        std::vector<TopoDS_Shape> level(pairs + shapes.size() % 2);
        std::vector<Acad::ErrorStatus> status(pairs, Acad::eOk);
        runBounded(pairs, threads, [&](std::size_t k) {
            status[k] = guarded(
                [&]() { return uniteLocally(shapes[2 * k], shapes[2 * k + 1], level[k], false, parallelInside); });
        });
        for (const Acad::ErrorStatus es : status)
            if (es != Acad::eOk)
                return es;
        if (shapes.size() % 2 == 1)
            level.back() = shapes.back();
        shapes.swap(level);
    }
    if (!isValidShape(shapes.front()))
        return Acad::eGeneralModelingFailure;
    result = shapes.front();
    return Acad::eOk;
}

// Union of the shapes one by one in order, leaving out any that cannot be united; eOk only
// when none was left out.
Acad::ErrorStatus uniteInOrder(const std::vector<TopoDS_Shape>& shapes, TopoDS_Shape& result)
{
    Acad::ErrorStatus status = Acad::eOk;
    result = shapes.front();
    for (std::size_t i = 1; i < shapes.size(); ++i) {
        TopoDS_Shape united;
        if (guarded([&]() { return uniteLocally(result, shapes[i], united); }) == Acad::eOk)
            result = united;
        else
            status = Acad::eGeneralModelingFailure;
    }
    return status;
}

} // namespace

Acad::ErrorStatus hostbrep::uniteTwo(const TopoDS_Shape& body, const TopoDS_Shape& addition, TopoDS_Shape& result)
{
    return uniteLocally(body, addition, result);
}

Acad::ErrorStatus HostPendingUnion::settleInto(std::unique_ptr<HostBody>& body)
{
    if (m_bodies.empty())
        return Acad::eOk;
    std::vector<TopoDS_Shape> shapes{body->shape()};
    for (const std::unique_ptr<HostBody>& pending : m_bodies)
        shapes.push_back(pending->shape());
    m_bodies.clear();
    TopoDS_Shape united;
    const bool balanced = guarded([&]() { return uniteBalanced(shapes, united); }) == Acad::eOk;
    const bool failed = !balanced && uniteInOrder(shapes, united) != Acad::eOk;
    replaceBody(body, united);
    if (balanced)
        body->setCheckedValid(); // the balanced union checked what it made
    return failed ? Acad::eGeneralModelingFailure : Acad::eOk;
}
