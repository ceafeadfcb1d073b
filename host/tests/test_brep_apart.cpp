// Tests of modelling steps run apart: the child process's outcomes, and steps on a body read
// from bytes giving what they give on the same body made in memory.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "brep/brepapart.h"
#include "brep/brepbody.h"
#include "brep/dbsol3d.h"
#include "db/dbtaggedfiler.h"
#include "gi/girecord.h"
#include "rx/hosttestcontrol.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;
using hostbrep::ApartOutcome;

namespace {

struct ApartCase {
    const char* name;
    std::function<HostResult(std::string&)> work;
    ApartOutcome outcome;
    HostResult result;   // expected when the work is done
    std::string payload; // the same
};

const ApartCase kApartCases[] = {
    {"answerComesBackWhole",
     [](std::string& out) {
         out.assign(3 << 20, 'x');
         return HostResult();
     },
     ApartOutcome::kDone, HostResult(), std::string(3 << 20, 'x')},
    {"failureComesBackWithItsCodeAndDetail",
     [](std::string& out) {
         out = "partial";
         return hostFailure(Acad::eInvalidInput, "the step's own reason");
     },
     ApartOutcome::kDone, hostFailure(Acad::eInvalidInput, "the step's own reason"), "partial"},
    {"childKnowsItRunsApart",
     [](std::string& out) {
         out = hostbrep::runningApart() ? "apart" : "here";
         return HostResult();
     },
     ApartOutcome::kDone, HostResult(), "apart"},
    {"throwingWorkHasCrashed", [](std::string&) -> HostResult { throw std::runtime_error("step"); },
     ApartOutcome::kCrashed, HostResult(), ""},
    {"abortingWorkHasCrashed", [](std::string&) -> HostResult { std::abort(); }, ApartOutcome::kCrashed, HostResult(),
     ""},
    {"workPastTheLimitIsStopped",
     [](std::string& out) -> HostResult {
         out = "partial";
         for (;;)
             ::pause();
     },
     ApartOutcome::kOutOfTime, HostResult(), ""},
};

class ApartTest : public ::testing::TestWithParam<ApartCase> {};

TEST_P(ApartTest, AnswersWhatTheChildDid)
{
    const ApartCase& c = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const hostbrep::ApartAnswer answer = hostbrep::runApart(1, c.work);
    EXPECT_EQ(answer.ended, c.outcome);
    EXPECT_EQ(answer.result.code, c.result.code);
    EXPECT_EQ(answer.result.detail, c.result.detail);
    EXPECT_EQ(answer.payload, c.payload);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "the child is not waited on past its time";
    EXPECT_FALSE(hostbrep::runningApart());
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, ApartTest, ::testing::ValuesIn(kApartCases),
                         [](const ::testing::TestParamInfo<ApartCase>& info) { return std::string(info.param.name); });

// A ring, and the same ring as it reads back from its record (a body from outside).
struct RingPair {
    std::unique_ptr<AcDb3dSolid> here = ring(10);
    AcDb3dSolid outside;
    RingPair()
    {
        HostMemoryFiler filer;
        EXPECT_EQ(here->dwgOutFields(&filer), Acad::eOk); // the ring becomes what its bytes read back as
        filer.rewind();
        EXPECT_EQ(outside.dwgInFields(&filer), Acad::eOk);
    }
};

// The vector is an offset from where createBox puts the box, not a corner given to it.
std::unique_ptr<AcDb3dSolid> box(double size, const AcGeVector3d& at)
{
    auto solid = std::make_unique<AcDb3dSolid>();
    solid->createBox(size, size, size);
    solid->transformBy(AcGeMatrix3d::translation(at));
    return solid;
}

// What a step did: its status, the figures it gave, the solid's volume after it.
struct StepResult {
    Acad::ErrorStatus status = Acad::eOk;
    std::vector<double> figures;
};

// A step may change the solid it is given. That does not reach other cases, because each test
// makes its own pair.
struct StepCase {
    const char* name;
    std::function<StepResult(AcDb3dSolid&)> step;
};

StepResult boolean(AcDb3dSolid& solid, AcDb::BoolOperType op, std::unique_ptr<AcDb3dSolid> tool)
{
    // The operation runs first, then the figures look at its effects: 1 if the tool was emptied,
    // and the volume left. A null solid is given volume 0 without being measured, so a step that
    // removes everything still has two figures to compare.
    StepResult r{solid.booleanOper(op, tool.get()), {}};
    r.figures.push_back(tool->isNull() ? 1.0 : 0.0);
    r.figures.push_back(solid.isNull() ? 0.0 : volumeOf(solid));
    return r;
}

// A step's status, then the solid's bounds after it.
StepResult extentsAfter(AcDb3dSolid& solid, Acad::ErrorStatus status)
{
    AcDbExtents e;
    StepResult r{status, {}};
    r.figures.push_back(solid.getGeomExtents(e) == Acad::eOk ? 1.0 : 0.0);
    r.figures.insert(r.figures.end(),
                     {e.minPoint().x, e.minPoint().y, e.minPoint().z, e.maxPoint().x, e.maxPoint().y, e.maxPoint().z});
    return r;
}

const StepCase kSteps[] = {
    {"sectionArea",
     [](AcDb3dSolid& s) {
         // No real area is -1, so a call that sets the area for one body and not for the other
         // makes the figures differ.
         double area = -1;
         // Braced initialisers are evaluated left to right, so the call fills in the area before
         // it is copied into the figures. With round brackets that order would not be guaranteed.
         return StepResult{s.getSectionArea(AcGePoint3d(20, 200, 0), AcGeVector3d(1, 0, 0), area), {area}};
     }},
    {"sectionExtents",
     [](AcDb3dSolid& s) {
         AcDbExtents e;
         const Acad::ErrorStatus es = s.getSectionExtents(AcGePoint3d(20, 200, 0), AcGeVector3d(1, 0, 0), e);
         return StepResult{
             es, {e.minPoint().x, e.minPoint().y, e.minPoint().z, e.maxPoint().x, e.maxPoint().y, e.maxPoint().z}};
     }},
    {"sectionMissingTheBody",
     [](AcDb3dSolid& s) {
         AcDbExtents e;
         // The status alone is compared here; the extents merely give the call somewhere to write.
         return StepResult{s.getSectionExtents(AcGePoint3d(500, 0, 0), AcGeVector3d(1, 0, 0), e), {}};
     }},
    {"sectionWithoutANormal",
     [](AcDb3dSolid& s) {
         double area = -1;
         return StepResult{s.getSectionArea(AcGePoint3d(20, 200, 0), AcGeVector3d(0, 0, 0), area), {area}};
     }},
    {"subtract", [](AcDb3dSolid& s) { return boolean(s, AcDb::kBoolSubtract, box(20, AcGeVector3d(20, 230, 0))); }},
    {"subtractEverything",
     [](AcDb3dSolid& s) { return boolean(s, AcDb::kBoolSubtract, box(400, AcGeVector3d(20, 200, 0))); }},
    {"intersect", [](AcDb3dSolid& s) { return boolean(s, AcDb::kBoolIntersect, box(20, AcGeVector3d(20, 230, 0))); }},
    {"unite", [](AcDb3dSolid& s) { return boolean(s, AcDb::kBoolUnite, box(20, AcGeVector3d(20, 230, 0))); }},
    {"clean",
     [](AcDb3dSolid& s) {
         return StepResult{s.cleanBody(), {volumeOf(s), double(s.numFaces())}};
     }},
    {"massProps",
     [](AcDb3dSolid& s) {
         HostMassProps p;
         return StepResult{s.getMassProps(p), {p.volume, p.centroid.x, p.centroid.y, p.centroid.z}};
     }},
    {"area",
     [](AcDb3dSolid& s) {
         double area = -1;
         return StepResult{s.getArea(area), {area}};
     }},
    {"extents", [](AcDb3dSolid& s) { return extentsAfter(s, Acad::eOk); }},
    {"move",
     [](AcDb3dSolid& s) { return extentsAfter(s, s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, -3, 2)))); }},
    {"rotate",
     [](AcDb3dSolid& s) {
         return extentsAfter(s,
                             s.transformBy(AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0), AcGePoint3d(3, 0, 0))));
     }},
    {"stretch",
     [](AcDb3dSolid& s) {
         AcGeMatrix3d stretch;
         stretch.entry[1][1] = 1.5;
         const Acad::ErrorStatus es = s.transformBy(stretch);
         StepResult r = extentsAfter(s, es);
         r.figures.push_back(volumeOf(s));
         return r;
     }},
    {"singularMove",
     [](AcDb3dSolid& s) {
         AcGeMatrix3d flat;
         flat.entry[2][2] = 0.0;
         return extentsAfter(s, s.transformBy(flat));
     }},
    {"silhouette",
     [](AcDb3dSolid& s) {
         HostRecordingDraw draw;
         draw.setView(AcGeVector3d(1, 2, 3), AcGeVector3d(0, 0, 1));
         s.viewportDraw(&draw);
         EXPECT_FALSE(draw.primitives().empty()) << "a ring seen at a slant has an outline";
         StepResult r;
         for (const HostPrimitive& p : draw.primitives())
             for (const AcGePoint3d& q : p.points)
                 r.figures.insert(r.figures.end(), {q.x, q.y, q.z});
         r.figures.push_back(double(draw.primitives().size()));
         return r;
     }},
};

class FromOutsideTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FromOutsideTest, StepGivesWhatItGivesOnTheBodyMadeHere)
{
    RingPair pair;
    ASSERT_NE(pair.outside.body(), nullptr);
    ASSERT_TRUE(pair.outside.body()->fromOutside());
    ASSERT_FALSE(pair.here->body()->fromOutside());

    const StepResult here = GetParam().step(*pair.here);
    const StepResult outside = GetParam().step(pair.outside);
    EXPECT_EQ(outside.status, here.status);
    ASSERT_EQ(outside.figures.size(), here.figures.size());
    for (std::size_t i = 0; i < here.figures.size(); ++i)
        EXPECT_NEAR(outside.figures[i], here.figures[i], 1e-9 * (1 + std::fabs(here.figures[i]))) << "figure " << i;
    EXPECT_EQ(pair.outside.isNull(), pair.here->isNull());
    if (!pair.outside.isNull()) {
        EXPECT_TRUE(pair.outside.body()->fromOutside()) << "what is made from a body from outside is bounded too";
        EXPECT_TRUE(pair.outside.hostBodyProblem().ok()) << pair.outside.hostBodyProblem().detail;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, FromOutsideTest, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

#if !defined(__SANITIZE_ADDRESS__)
// The record a solid writes.
std::vector<unsigned char> recordOf(const AcDb3dSolid& solid)
{
    HostMemoryFiler filer;
    EXPECT_EQ(solid.dwgOutFields(&filer), Acad::eOk);
    return filer.buffer();
}

// A step on a body read from bytes has the memory bound of work on such a body (4 times its bytes
// and 64 MiB), as in the body worker: one that would grow past it is stopped there, answers an
// error and leaves the body as it was, used no more and saying why, as a step stopped at its time
// does. On the body made here the same step runs unbounded. (Under the address sanitizer no memory
// bound can be set.)
TEST(StepApartMemory, PastTheBoundIsStoppedAndReported)
{
    const auto greedy = [](const HostBody& body) { return 4 * body.filedBytes().size() + (std::size_t(256) << 20); };
    const auto measure = [&](const AcDb3dSolid& solid) {
        const std::size_t size = greedy(*solid.body());
        std::vector<double> values;
        return hostbrep::measureBounded(
            {solid.body()},
            [size](std::vector<double>& out) {
                std::unique_ptr<char[]> block(new char[size]);
                block[size - 1] = 1;
                out = {double(block[size - 1])};
                return Acad::eOk;
            },
            values);
    };
    const auto make = [&](const AcDb3dSolid& solid) {
        const std::size_t size = greedy(*solid.body());
        std::unique_ptr<HostBody> made;
        const Acad::ErrorStatus es = hostbrep::makeBounded(
            {solid.body()},
            [&](TopoDS_Shape& shape) {
                std::unique_ptr<char[]> block(new char[size]);
                block[size - 1] = 1;
                shape = solid.body()->shape();
                return block[size - 1] == 1 ? Acad::eOk : Acad::eInvalidInput;
            },
            made);
        EXPECT_EQ(made != nullptr, es == Acad::eOk);
        return es;
    };
    for (const auto& step : {std::function<Acad::ErrorStatus(const AcDb3dSolid&)>(measure),
                             std::function<Acad::ErrorStatus(const AcDb3dSolid&)>(make)}) {
        RingPair pair;
        const std::vector<unsigned char> record = recordOf(pair.outside);
        EXPECT_EQ(step(*pair.here), Acad::eOk);
        EXPECT_EQ(step(pair.outside), Acad::eGeneralModelingFailure);
        EXPECT_NE(pair.outside.hostBodyProblem().detail.find("more memory than it may take"), std::string::npos)
            << pair.outside.hostBodyProblem().detail;
        EXPECT_FALSE(pair.outside.checkValid()) << "used no more";
        EXPECT_EQ(recordOf(pair.outside), record) << "saved as it was read";
    }
}
#endif

} // namespace

namespace {

// A missing copy also answers false, which a caller expecting false would take for success; the
// two expectations inside make that case fail.
bool copyIsFromOutside(const AcDb3dSolid& source)
{
    std::unique_ptr<AcRxObject> copy(source.clone());
    const AcDb3dSolid* solid = AcDb3dSolid::cast(copy.get());
    EXPECT_NE(solid, nullptr);
    EXPECT_NE(solid == nullptr ? nullptr : solid->body(), nullptr);
    return solid != nullptr && solid->body() != nullptr && solid->body()->fromOutside();
}

} // namespace

// A copy of a body goes through its bytes: it is as trusted as its source, and bytes a copy
// did not write itself are from outside.
TEST(BodyCopies, AreFromOutsideExactlyWhenTheirSourceIs)
{
    RingPair pair;
    EXPECT_FALSE(copyIsFromOutside(*pair.here)) << "a copy of a body made here runs its steps here";
    EXPECT_TRUE(copyIsFromOutside(pair.outside)) << "a copy of a body read from bytes stays bounded";

    HostMemoryFiler written(nullptr, AcDb::kCopyFiler);
    ASSERT_EQ(pair.here->dwgOutFields(&written), Acad::eOk);
    HostMemoryFiler handedOver(nullptr, AcDb::kCopyFiler);
    handedOver.setBuffer(written.buffer());
    AcDb3dSolid read;
    ASSERT_EQ(read.dwgInFields(&handedOver), Acad::eOk);
    ASSERT_NE(read.body(), nullptr);
    EXPECT_TRUE(read.body()->fromOutside()) << "bytes handed to a copy filer carry no origin";
}

// Work stopped at its limit uses up the process's budget for such work; work that finishes
// does not, and once the budget is gone work apart is stopped before it starts.
TEST(ApartBudget, RunawayWorkUsesItUpAndFinishedWorkDoesNot)
{
    const auto runaway = [](std::string&) -> HostResult {
        for (;;)
            ::pause();
    };
    const auto quick = [](std::string& out) {
        out = "done";
        return HostResult();
    };
    hostSetRunawayBudget(2);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(hostbrep::runApart(5, quick).ended, ApartOutcome::kDone) << "finished work costs nothing";

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(hostbrep::runApart(1, runaway).ended, ApartOutcome::kOutOfTime);
    EXPECT_EQ(hostbrep::runApart(5, runaway).ended, ApartOutcome::kOutOfTime);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::milliseconds(2900)) << "the second got only what was left";
    EXPECT_GE(spent, std::chrono::seconds(2));

    const hostbrep::ApartAnswer notStarted = hostbrep::runApart(5, quick);
    EXPECT_EQ(notStarted.ended, ApartOutcome::kOutOfTime) << "nothing left: not started";
    EXPECT_TRUE(notStarted.payload.empty());
    hostSetRunawayBudget(hostbrep::kRunawayBudgetSeconds);
    const hostbrep::ApartAnswer done = hostbrep::runApart(5, quick);
    EXPECT_EQ(done.ended, ApartOutcome::kDone);
    EXPECT_EQ(done.payload, "done");
}
