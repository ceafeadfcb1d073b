// Tests of forged bodies: shape bytes whose checksum was made to match, so that they pass the
// record's check and reach the host's own checks. The modeller never works on such a body;
// the solid reports it, draws what the file kept for it and saves its bytes unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_SphericalSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include "brep/brepapart.h"
#include "brep/brepworker.h"
#include "brep/brepbudget.h"
#include "brep/brepmemory.h"
#include "brep/brepstructure.h"
#include "brep/brepthreads.h"
#include "brep/dbexport.h"
#include "brep/dbsol3d.h"
#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"
#include "gi/girecord.h"
#include "rx/hosttestcontrol.h"
#include "test_brep_shapes.h"
#include "test_db_support.h"

namespace {

std::vector<char> bodyBytesOf(const TopoDS_Shape& shape)
{
    std::ostringstream out(std::ios::out | std::ios::binary);
    BinTools::Write(shape, out, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_3);
    const std::string s = out.str();
    return std::vector<char>(s.begin(), s.end());
}

// A unit box as the modeller reads it back from its bytes, to be forged.
TopoDS_Shape readBox()
{
    AcDb3dSolid box;
    box.createBox(1, 1, 1);
    HostMemoryFiler filer;
    box.dwgOutFields(&filer);
    std::vector<HostFilerItem> items;
    EXPECT_TRUE(hostDecodeTaggedRecord(filer.buffer(), items).ok());
    const std::vector<Adesk::UInt8>& block = items[items.size() - 2].payload;
    std::istringstream in(std::string(block.begin() + 4, block.end()), std::ios::in | std::ios::binary);
    TopoDS_Shape shape;
    BinTools::Read(shape, in);
    return shape;
}

TopoDS_Vertex firstVertex(const TopoDS_Shape& shape)
{
    return TopoDS::Vertex(TopExp_Explorer(shape, TopAbs_VERTEX).Current());
}

// A solid filed as AcDb3dSolid with `bytes` as its body block, the checksum matching; it draws
// a unit box (so the file keeps the box's outline as its graphics).
class ForgedSolid : public AcDb3dSolid {
public:
    // The box's body keeps `bytes` as the bytes it was filed as, which saving writes back.
    explicit ForgedSolid(std::vector<char> bytes)
    {
        createBox(1, 1, 1);
        body()->setFiled(body()->shape(), std::move(bytes));
    }
    AcRxClass* isA() const override { return AcDb3dSolid::desc(); }
};

// The record a solid with `bytes` as its body block files, and `solid` reading it.
std::vector<Adesk::UInt8> forgedRecord(const std::vector<char>& bytes)
{
    HostMemoryFiler filer;
    ForgedSolid(bytes).dwgOutFields(&filer);
    return filer.buffer();
}

Acad::ErrorStatus readRecord(AcDb3dSolid& solid, const std::vector<Adesk::UInt8>& record)
{
    HostMemoryFiler filer;
    filer.setBuffer(record);
    return solid.dwgInFields(&filer);
}

struct ForgeryCase {
    const char* name;
    std::function<std::vector<char>()> bytes;
};

const std::string kRegressions =
    std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/../../fuzz/regressions/fuzz_body/";

const std::string kMemoryRegressions =
    std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/../../fuzz/memory-regressions/fuzz_body/";

const ForgeryCase kForgeries[] = {
    {"vertexFarBeyondAnyDrawing",
     [] {
         const TopoDS_Shape box = readBox();
         BRep_Builder().UpdateVertex(firstVertex(box), gp_Pnt(1e12, 0, 0), 1e-7);
         return bodyBytesOf(box);
     }},
    {"toleranceLargerThanTheBody",
     [] {
         const TopoDS_Shape box = readBox();
         BRep_Builder().UpdateVertex(firstVertex(box), 50.0);
         return bodyBytesOf(box);
     }},
    {"vertexOffItsEdges",
     [] {
         const TopoDS_Shape box = readBox();
         const TopoDS_Vertex v = firstVertex(box);
         const gp_Pnt p = BRep_Tool::Pnt(v);
         BRep_Builder().UpdateVertex(v, gp_Pnt(p.X() + 0.3, p.Y() + 0.2, p.Z()), 1e-7);
         return bodyBytesOf(box);
     }},
    // A sound sphere but for one figure set to infinity where the vertices and bounds do not see
    // it: the mesher asked for gigabytes and threw out of a destructor, which ended the process.
    {"seamRadiusInfinite",
     [] {
         const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
         for (TopExp_Explorer ex(sphere, TopAbs_EDGE); ex.More(); ex.Next()) {
             double first = 0.0, last = 0.0;
             const Handle(Geom_Circle) seam =
                 Handle(Geom_Circle)::DownCast(BRep_Tool::Curve(TopoDS::Edge(ex.Current()), first, last));
             if (!seam.IsNull())
                 seam->SetRadius(HUGE_VAL);
         }
         return bodyBytesOf(sphere);
     }},
    {"sphereCentreNotANumber",
     [] {
         const TopoDS_Shape sphere = BRepPrimAPI_MakeSphere(1.0).Shape();
         TopLoc_Location loc;
         const Handle(Geom_SphericalSurface) surface = Handle(Geom_SphericalSurface)::DownCast(
             BRep_Tool::Surface(TopoDS::Face(TopExp_Explorer(sphere, TopAbs_FACE).Current()), loc));
         surface->SetLocation(gp_Pnt(0, std::nan(""), 0));
         return bodyBytesOf(sphere);
     }},
    // A line without a direction (not a number), on which the validity check never ended.
    {"seamFigureInfinite",
     [] { return ducttest::fileBytesAs<std::vector<char>>(kMemoryRegressions + "mesher-fails-in-a-destructor.bin"); }},
    {"lineWithoutDirection",
     [] { return ducttest::fileBytesAs<std::vector<char>>(kRegressions + "validity-check-never-ends.bin"); }},
    // One flipped byte of the demo's utility item: a sub-shape orientation out of range, on which
    // the modeller's checker and mesher read out of bounds.
    {"orientationOutOfRange",
     [] { return ducttest::fileBytesAs<std::vector<char>>(kRegressions + "orientation-out-of-range-1752.bin"); }},
};

class ForgedBodyTest : public ::testing::TestWithParam<ForgeryCase> {};

TEST_P(ForgedBodyTest, IsReportedNeverModelledAndSavedUnchanged)
{
    const std::vector<char> bytes = GetParam().bytes();
    ASSERT_GT(bytes.size(), 100u);
    const std::vector<Adesk::UInt8> record = forgedRecord(bytes);
    AcDb3dSolid solid;
    ASSERT_EQ(readRecord(solid, record), Acad::eOk);
    EXPECT_FALSE(solid.isNull());
    EXPECT_FALSE(solid.checkValid());
    double volume = 0.0;
    EXPECT_EQ(solid.getVolume(volume), Acad::eGeneralModelingFailure);
    AcDbExtents extents;
    EXPECT_NE(solid.getGeomExtents(extents), Acad::eOk);
    HostRecordingDraw draw;
    solid.worldDraw(&draw);
    EXPECT_TRUE(draw.primitives().empty()); // nothing kept from a file to draw instead
    const ducttest::ScratchFolder dir("forged-export");
    const std::string stl = dir / "forged.stl";
    std::vector<int> leftOut;
    EXPECT_NE(hostExportBodies({HostExportPart{"forged", &solid, {}}}, HostBodyExportFormat::kStl,
                               HostExportUnits::kInches, stl.c_str(), &leftOut)
                  .code,
              Acad::eOk);
    EXPECT_EQ(leftOut, std::vector<int>{0});
    EXPECT_NE(std::remove(stl.c_str()), 0);
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(1, 0, 0));
    EXPECT_EQ(solid.transformBy(move), Acad::eGeneralModelingFailure);
    AcDb3dSolid tool;
    tool.createBox(0.5, 0.5, 0.5);
    EXPECT_EQ(solid.booleanOper(AcDb::kBoolSubtract, &tool), Acad::eGeneralModelingFailure);
    EXPECT_EQ(tool.booleanOper(AcDb::kBoolUnite, &solid), Acad::eGeneralModelingFailure);
    EXPECT_FALSE(tool.isNull());

    HostMemoryFiler out;
    ASSERT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), record);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ForgedBodyTest, ::testing::ValuesIn(kForgeries),
                         [](const ::testing::TestParamInfo<ForgeryCase>& info) {
                             return std::string(info.param.name);
                         });

// A read sphere, on which the steps below are given no time: as on a forged body that passes
// every check and on which the modeller's section and booleans run for longer than a step may
// take (such as boolean-never-ends.bin in the regression corpus, whose line has no direction,
// now refused by the checks).
std::vector<Adesk::UInt8> readSphereRecord() { return forgedRecord(bodyBytesOf(BRepPrimAPI_MakeSphere(1.0).Shape())); }

class ForgedBodyStep : public ::testing::Test {
protected:
    void SetUp() override { hostSetStepSeconds(0); }
    void TearDown() override { hostSetStepSeconds(hostbrep::kStepSeconds); }
};

// Each step that runs out of time answers an error, the body is reported and used no more, and
// nothing is lost.
TEST_F(ForgedBodyStep, ThatRunsOutOfTimeIsAnsweredReportedAndLosesNothing)
{
    const std::vector<Adesk::UInt8> record = readSphereRecord();
    AcDb3dSolid solid;
    ASSERT_EQ(readRecord(solid, record), Acad::eOk);
    ASSERT_TRUE(solid.checkValid()) << "the checks of a read body let it through: " << solid.hostBodyProblem().detail;
    HostRecordingDraw before;
    solid.worldDraw(&before);
    EXPECT_FALSE(before.primitives().empty());

    double area = -1.0;
    EXPECT_EQ(solid.getSectionArea(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), area), Acad::eGeneralModelingFailure);
    EXPECT_EQ(area, -1.0);
    EXPECT_NE(solid.hostBodyProblem().detail.find("did not finish"), std::string::npos)
        << solid.hostBodyProblem().detail;
    EXPECT_FALSE(solid.checkValid());
    HostRecordingDraw after;
    solid.worldDraw(&after);
    EXPECT_TRUE(after.primitives().empty()) << "drawn from what the file kept (nothing here)";

    AcDb3dSolid tool;
    tool.createBox(1, 1, 1);
    EXPECT_EQ(solid.booleanOper(AcDb::kBoolSubtract, &tool), Acad::eGeneralModelingFailure);
    EXPECT_EQ(tool.booleanOper(AcDb::kBoolUnite, &solid), Acad::eGeneralModelingFailure);
    EXPECT_FALSE(tool.isNull());
    EXPECT_FALSE(solid.isNull());
    HostMemoryFiler out;
    ASSERT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), record);
}

// The steps on a read body besides sections, booleans and cleaning, each on a fresh copy of the
// forged body whose section runs away: what it answered, and whether it left a figure or drew.
struct BoundedStepCase {
    const char* name;
    std::function<std::pair<Acad::ErrorStatus, bool>(AcDb3dSolid&)> step;
    Acad::ErrorStatus failure = Acad::eGeneralModelingFailure; // what it answers when it runs out
};

const BoundedStepCase kBoundedSteps[] = {
    {"silhouette",
     [](AcDb3dSolid& s) {
         HostRecordingDraw draw;
         draw.setView(AcGeVector3d(1, 1, 1), AcGeVector3d(0, 0, 1));
         s.viewportDraw(&draw); // answers nothing: what it drew tells
         return std::make_pair(Acad::eGeneralModelingFailure, !draw.primitives().empty());
     }},
    {"massProps",
     [](AcDb3dSolid& s) {
         HostMassProps props;
         props.volume = -1.0;
         const Acad::ErrorStatus es = s.getMassProps(props);
         return std::make_pair(es, props.volume != -1.0);
     }},
    {"area",
     [](AcDb3dSolid& s) {
         double area = -1.0;
         const Acad::ErrorStatus es = s.getArea(area);
         return std::make_pair(es, area != -1.0);
     }},
    {"extents",
     [](AcDb3dSolid& s) {
         AcDbExtents extents;
         const Acad::ErrorStatus es = s.getGeomExtents(extents);
         return std::make_pair(es, es == Acad::eOk);
     },
     Acad::eInvalidExtents},
    {"move",
     [](AcDb3dSolid& s) {
         return std::make_pair(s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), false);
     }},
    {"stretch",
     [](AcDb3dSolid& s) {
         AcGeMatrix3d stretch;
         stretch.entry[0][0] = 2.0;
         return std::make_pair(s.transformBy(stretch), false);
     }},
};

// Steps apart given no time at all: each runs out, as a step the modeller never finishes does.
class ForgedBodyBoundedStep : public ::testing::TestWithParam<BoundedStepCase> {
protected:
    void SetUp() override { hostSetStepSeconds(0); }
    void TearDown() override { hostSetStepSeconds(hostbrep::kStepSeconds); }
};

// A step that runs out of time answers an error (a silhouette draws nothing), reports the body
// and leaves it unusable, so later steps fail at once; the record saves back unchanged.
TEST_P(ForgedBodyBoundedStep, ThatRunsOutOfTimeIsAnsweredReportedAndLosesNothing)
{
    const std::vector<Adesk::UInt8> record = readSphereRecord();
    AcDb3dSolid solid;
    ASSERT_EQ(readRecord(solid, record), Acad::eOk);
    ASSERT_TRUE(solid.checkValid()) << "the checks of a read body let it through: " << solid.hostBodyProblem().detail;

    const auto [status, leftSomething] = GetParam().step(solid);
    EXPECT_EQ(status, GetParam().failure);
    EXPECT_FALSE(leftSomething);
    EXPECT_NE(solid.hostBodyProblem().detail.find("did not finish"), std::string::npos)
        << solid.hostBodyProblem().detail;
    EXPECT_FALSE(solid.checkValid());
    double volume = -1.0;
    EXPECT_EQ(solid.getVolume(volume), Acad::eGeneralModelingFailure) << "later steps fail at once";
    HostMemoryFiler out;
    ASSERT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), record);
}

INSTANTIATE_TEST_SUITE_P(Steps, ForgedBodyBoundedStep, ::testing::ValuesIn(kBoundedSteps),
                         [](const ::testing::TestParamInfo<BoundedStepCase>& info) {
                             return std::string(info.param.name);
                         });

// Whether the body worker's reader finished on a block.
bool readsInTheWorker(const std::vector<char>& bytes)
{
    const hostbrep::WorkerAnswer tried = hostbrep::probeRead(bytes);
    return tried.ended == hostbrep::ApartOutcome::kDone && tried.result.ok();
}

// A forged block on which the modeller's reader recurses until the stack overflows: it is tried
// in the reading helper, refused as a damaged record, and the helper serves the next block.
TEST(ForgedBodyRead, ThatCrashesTheReaderIsRefusedAndTheNextBlockStillReads)
{
    const std::vector<char> crashing =
        ducttest::fileBytesAs<std::vector<char>>(kRegressions + "reader-recursion-overflows-stack.bin");
    const std::vector<char> sound = bodyBytesOf(readBox());
    ASSERT_GT(crashing.size(), 100u);
    const std::pair<const std::vector<char>*, bool> probes[] = {{&sound, true}, {&crashing, false}, {&sound, true}};
    for (const auto& [bytes, read] : probes)
        EXPECT_EQ(readsInTheWorker(*bytes), read) << "block of " << bytes->size() << " bytes";

    AcDb3dSolid solid;
    solid.createBox(2, 2, 2);
    EXPECT_EQ(readRecord(solid, forgedRecord(crashing)), Acad::eDwgObjectImproperlyRead);
    EXPECT_NEAR(brepfixtures::volumeOf(solid), 8.0, 1e-9) << "a failed read keeps the body the solid had";
}

// A forged body on which the modeller's validity check never ends: the body worker's check is
// stopped when the process's budget for runaway work is spent, not at the check's own 5 s; with
// nothing left, later jobs are not started; with a new budget, the next body is served by a new
// worker.
TEST(ForgedBodyCheck, ThatNeverEndsSpendsTheBudgetAndTheNextBodyIsServedAgain)
{
    AcDb3dSolid forged;
    ASSERT_EQ(readRecord(forged, forgedRecord(ducttest::fileBytesAs<std::vector<char>>(
                                     kRegressions + "validity-check-never-ends-2.bin"))),
              Acad::eOk);
    AcDb3dSolid sound;
    ASSERT_EQ(readRecord(sound, forgedRecord(bodyBytesOf(readBox()))), Acad::eOk);
    ASSERT_TRUE(sound.body()->fromOutside());

    hostSetRunawayBudget(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(forged.checkValid());
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, std::chrono::seconds(1));
    EXPECT_LT(spent, std::chrono::seconds(4)) << "stopped by the budget, not the check's own time";
    EXPECT_NE(forged.hostBodyProblem().detail.find("validity check"), std::string::npos)
        << forged.hostBodyProblem().detail;

    EXPECT_FALSE(sound.checkValid()) << "nothing is left for the sound body's check";
    hostSetRunawayBudget(hostbrep::kRunawayBudgetSeconds);
    AcDb3dSolid soundAgain;
    ASSERT_EQ(readRecord(soundAgain, forgedRecord(bodyBytesOf(readBox()))), Acad::eOk);
    EXPECT_TRUE(soundAgain.checkValid());
    HostMassProps props;
    ASSERT_EQ(soundAgain.getMassProps(props), Acad::eOk);
    EXPECT_NEAR(props.volume, 1.0, 1e-9);
    EXPECT_NEAR(props.centroid.x, 0.0, 1e-9) << "the box is centred on the origin";
}

// In a drawing, the forged solid draws the outline the file kept for it, and the drawing saves
// back the same record.
TEST(ForgedBodyDrawing, DrawsTheGraphicsTheFileKeptAndSavesTheRecordUnchanged)
{
    AcDbDatabase db;
    auto* forged = new ForgedSolid(kForgeries[0].bytes());
    forged->setColorIndex(3);
    const AcDbObjectId id = ducttest::appendToModelSpace(db, forged);
    HostRecordingDraw kept(nullptr, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
    {
        AcDbEntity* ent = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        kept.beginEntity(ent->colorIndex(), ent->layer(), static_cast<int>(ent->lineWeight()));
        ent->saveAs(&kept, AcDb::kR2007Save);
        ent->close();
    }
    ASSERT_FALSE(kept.primitives().empty());

    ducttest::ScratchFolder dir;
    const std::string first = dir.file("first.drw"), second = dir.file("second.drw");
    ASSERT_EQ(db.saveAs(first.c_str()), Acad::eOk);
    AcDbDatabase reread(false);
    HostFileReport report;
    ASSERT_EQ(reread.readDwgFile(first.c_str(), &report), Acad::eOk);
    AcDbObjectId readId;
    ASSERT_EQ(reread.getAcDbObjectId(readId, false, id.handle()), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, readId, AcDb::kForRead), Acad::eOk);
    ASSERT_NE(AcDb3dSolid::cast(ent), nullptr);
    EXPECT_FALSE(AcDb3dSolid::cast(ent)->checkValid());
    HostRecordingDraw draw(&reread);
    draw.beginEntity(ent->colorIndex(), ent->layer(), static_cast<int>(ent->lineWeight()));
    ent->worldDraw(&draw);
    ent->close();
    ASSERT_EQ(draw.primitives().size(), kept.primitives().size());
    for (std::size_t i = 0; i < kept.primitives().size(); ++i) {
        EXPECT_EQ(draw.primitives()[i].kind, kept.primitives()[i].kind);
        EXPECT_EQ(draw.primitives()[i].color, 3);
        EXPECT_EQ(draw.primitives()[i].points, kept.primitives()[i].points);
    }

    ASSERT_EQ(reread.saveAs(second.c_str()), Acad::eOk);
    HostFileImage a, b;
    bool ok = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(first), a, ok, failure), Acad::eOk);
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(second), b, ok, failure), Acad::eOk);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i)
        EXPECT_EQ(a.objects[i].record, b.objects[i].record) << "object " << i;
}

// Bodies whose structure is past what the host walks: a compound holding the level below it ten
// times over nine levels (a billion occurrences of one box in some kilobytes), and chains of
// nested compounds. Built with a loop, written on a thread with a large stack (the modeller's
// writer recurses with the nesting) and released without recursion.
TopoDS_Shape sharedLevels(int levels, int times)
{
    TopoDS_Shape level = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    BRep_Builder builder;
    for (int l = 0; l < levels; ++l) {
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        for (int i = 0; i < times; ++i) {
            gp_Trsf move;
            move.SetTranslation(gp_Vec(2.0 * i * std::pow(times + 1.0, l), 0, 0));
            builder.Add(compound, level.Moved(TopLoc_Location(move)));
        }
        level = compound;
    }
    return level;
}

TopoDS_Shape nested(int depth)
{
    TopoDS_Shape level = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    BRep_Builder builder;
    for (int l = 0; l < depth; ++l) {
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        builder.Add(compound, level);
        level = compound;
    }
    return level;
}

std::vector<char> bytesOnALargeStack(TopoDS_Shape shape)
{
    struct Job {
        TopoDS_Shape shape;
        std::vector<char> bytes;
    } job{std::move(shape), {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t(1) << 30);
    pthread_t thread;
    const auto run = [](void* arg) -> void* {
        auto* j = static_cast<Job*>(arg);
        j->bytes = bodyBytesOf(j->shape);
        return nullptr;
    };
    if (pthread_create(&thread, &attr, run, &job) == 0)
        pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    hostbrep::releaseShape(job.shape);
    return job.bytes;
}

struct StructureCase {
    const char* name;
    std::function<std::vector<char>()> bytes;
    const char* reason;
};

const StructureCase kStructures[] = {
    {"aBillionSharedBoxes", [] { return bodyBytesOf(sharedLevels(9, 10)); }, "occur more often"},
    {"tenThousandSharedBoxes", [] { return bodyBytesOf(sharedLevels(4, 10)); }, "occur more often"},
    {"nestedAHundredLevels", [] { return bodyBytesOf(nested(100)); }, "nest deeper"},
    {"nestedAHundredThousandLevels", [] { return bytesOnALargeStack(nested(100000)); }, "nest deeper"},
};

class ForgedBodyStructure : public ::testing::TestWithParam<StructureCase> {};

// Refused when the block is read (before anything walks it, and released without recursion):
// a damaged record, the reason in the drawing's report, the record saved back byte for byte
// and drawn as the graphics the file kept; the next sound block reads.
TEST_P(ForgedBodyStructure, PastTheCapsIsADamagedRecordKeptAsItWas)
{
    const std::vector<char> bytes = GetParam().bytes();
    ASSERT_GT(bytes.size(), 1000u);
    TopoDS_Shape shape;
    const HostResult refused = hostbrep::shapeFromBytes(bytes, shape);
    EXPECT_EQ(refused.code, Acad::eGeneralModelingFailure);
    EXPECT_NE(refused.detail.find(GetParam().reason), std::string::npos) << refused.detail;
    const hostbrep::WorkerAnswer tried = hostbrep::probeRead(bytes);
    ASSERT_EQ(tried.ended, hostbrep::ApartOutcome::kDone);
    EXPECT_EQ(tried.result.code, Acad::eGeneralModelingFailure);
    EXPECT_NE(tried.result.detail.find(GetParam().reason), std::string::npos) << tried.result.detail;
    EXPECT_TRUE(readsInTheWorker(bodyBytesOf(readBox())));

    AcDbDatabase db;
    const AcDbObjectId id = ducttest::appendToModelSpace(db, new ForgedSolid(bytes));
    ducttest::ScratchFolder dir;
    const std::string first = dir.file("first.drw"), second = dir.file("second.drw");
    ASSERT_EQ(db.saveAs(first.c_str()), Acad::eOk);
    AcDbDatabase reread(false);
    HostFileReport report;
    ASSERT_EQ(reread.readDwgFile(first.c_str(), &report), Acad::eOk);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems.front().detail.find(GetParam().reason), std::string::npos)
        << report.problems.front().detail;
    AcDbObjectId readId;
    ASSERT_EQ(reread.getAcDbObjectId(readId, false, id.handle()), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, readId, AcDb::kForRead), Acad::eOk);
    HostRecordingDraw draw(&reread);
    ent->worldDraw(&draw);
    ent->close();
    EXPECT_FALSE(draw.primitives().empty()) << "the box outline the file kept";
    ASSERT_EQ(reread.saveAs(second.c_str()), Acad::eOk);
    HostFileImage a, b;
    bool ok = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(first), a, ok, failure), Acad::eOk);
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(second), b, ok, failure), Acad::eOk);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i)
        EXPECT_EQ(a.objects[i].record, b.objects[i].record) << "object " << i;
}

INSTANTIATE_TEST_SUITE_P(Bodies, ForgedBodyStructure, ::testing::ValuesIn(kStructures),
                         [](const ::testing::TestParamInfo<StructureCase>& info) {
                             return std::string(info.param.name);
                         });

// While a drawing opens its body blocks are tried in one batch, answered once every record is
// read: a block that crashes the reader and one refused for its structure, among sound ones, are
// each a damaged record with its problem in record order, and the sound blocks queued behind the
// crash (in the worker that died) are tried again and read.
TEST(ForgedBodyRead, ADrawingsBatchOfTrialsReportsEachDamagedRecordInItsPlace)
{
    const std::vector<char> sound = bodyBytesOf(readBox());
    const std::vector<char> crashing =
        ducttest::fileBytesAs<std::vector<char>>(kRegressions + "reader-recursion-overflows-stack.bin");
    const std::vector<char> refused = bodyBytesOf(nested(100));
    const std::vector<const std::vector<char>*> blocks = {&sound,   &crashing, &sound,    &sound,
                                                          &refused, &sound,    &crashing, &sound};
    AcDbDatabase db;
    std::vector<AcDbObjectId> ids;
    for (const std::vector<char>* bytes : blocks)
        ids.push_back(ducttest::appendToModelSpace(db, new ForgedSolid(*bytes)));
    ducttest::ScratchFolder dir;
    const std::string path = dir.file("mixed.drw");
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);

    AcDbDatabase reread(false);
    HostFileReport report;
    ASSERT_EQ(reread.readDwgFile(path.c_str(), &report), Acad::eOk);
    ASSERT_EQ(report.problems.size(), 3u);
    const std::size_t damaged[] = {1, 4, 6};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(report.problems[i].handle, ids[damaged[i]].handle()) << "problem " << i;
    EXPECT_NE(report.problems[1].detail.find("nest deeper"), std::string::npos) << report.problems[1].detail;
    EXPECT_EQ(report.proxyCount, 3);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        AcDbObjectId readId;
        ASSERT_EQ(reread.getAcDbObjectId(readId, false, ids[i].handle()), Acad::eOk);
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, readId, AcDb::kForRead), Acad::eOk);
        const AcDb3dSolid* solid = AcDb3dSolid::cast(obj);
        if (blocks[i] == &sound) {
            ASSERT_NE(solid, nullptr) << "record " << i;
            EXPECT_NEAR(brepfixtures::volumeOf(*solid), 1.0, 1e-9) << "record " << i;
        } else {
            EXPECT_EQ(solid, nullptr) << "record " << i << " is kept as a proxy";
        }
        obj->close();
    }
}

// Within the caps, shared and nested sub-shapes read as they are.
TEST(ForgedBodyStructure, WithinTheCapsReads)
{
    for (const TopoDS_Shape& shape : {sharedLevels(2, 10), nested(20)}) {
        TopoDS_Shape read;
        EXPECT_TRUE(hostbrep::shapeFromBytes(bodyBytesOf(shape), read).ok());
        EXPECT_TRUE(hostbrep::checkStructure(read).ok());
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// The mesher on a body that asks it for gigabytes (a sphere with one figure of its seam set to
// infinity; the host's checks refuse such a body, the worker meshes what it is sent): it took
// 3.9 GB and failed inside a destructor, which ended the process. Within the worker's memory
// bound it gives up (or ends the worker, not this process), and the next body is meshed. (Under
// the address sanitizer no memory bound can be set.)
TEST(ForgedBodyShading, ThatAsksForGigabytesGivesUpInTheWorker)
{
    const hostbrep::WorkerAnswer greedy = hostbrep::runInWorker(
        hostbrep::BodyJob::kShading,
        ducttest::fileBytesAs<std::vector<char>>(kMemoryRegressions + "mesher-fails-in-a-destructor.bin"),
        std::chrono::seconds(5), 2000);
    if (greedy.ended == hostbrep::ApartOutcome::kDone && greedy.result.ok())
        EXPECT_EQ(greedy.values.size(), 1u) << "no triangles";
    else
        EXPECT_TRUE(greedy.ended == hostbrep::ApartOutcome::kCrashed || greedy.ended == hostbrep::ApartOutcome::kDone)
            << "an error answered, or the worker ended: status " << int(greedy.result.code) << ", "
            << greedy.values.size() << " values";
    const hostbrep::WorkerAnswer box =
        hostbrep::runInWorker(hostbrep::BodyJob::kShading, bodyBytesOf(readBox()), std::chrono::seconds(5), 2000);
    ASSERT_EQ(box.ended, hostbrep::ApartOutcome::kDone);
    EXPECT_EQ(box.result.code, Acad::eOk);
    EXPECT_EQ(box.values.size(), 1u + 6u * (2u + 4u * 3u + 2u * 3u))
        << "a box's six faces, each its counts, four vertices and two triangles";
}
#endif

// A face on a B-spline surface of n x n poles one unit apart, each raised by up to `height`
// (a fixed pseudo-random sequence): the hostile spline bodies.
std::vector<char> splineFaceBytes(int n, double height)
{
    TColgp_Array2OfPnt poles(1, n, 1, n);
    std::uint32_t seed = 1;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            seed = seed * 1664525u + 1013904223u;
            poles(i, j) = gp_Pnt(i, j, height * (2.0 * (seed >> 8) / double(1u << 24) - 1.0));
        }
    TColStd_Array1OfReal knots(1, n - 2);
    TColStd_Array1OfInteger mults(1, n - 2);
    for (int i = 1; i <= n - 2; ++i) {
        knots(i) = i - 1;
        mults(i) = i == 1 || i == n - 2 ? 4 : 1;
    }
    const Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
    return bodyBytesOf(BRepBuilderAPI_MakeFace(surface, 1e-7).Face());
}

struct SplineCase {
    const char* name;
    int poles;
    double height;
    bool pastTheKnotCells; // not meshed at all; the others are stopped by the memory bound
};

// A flat face of 300 x 300 poles took the mesher 230 MB and a raised one 1.1 GB before it asked
// for a break; a raised 60 x 60 one grew past the bound between its steps, so that the worker
// (the bound on its growth, its own pages on top) peaked at 1.35 and 1.22 times the allowance.
const SplineCase kSplineFaces[] = {
    {"flat300x300", 300, 0.0, true},
    {"raised300x300", 300, 1.0, true},
    {"raised60x60", 60, 1.0, false},
    {"steep45x45", 45, 3.0, false},
};

class ForgedSplineShading : public ::testing::TestWithParam<SplineCase> {};

constexpr double tooMany = static_cast<double>(hostbrep::MeshEnd::kTooManyTriangles);

#if !defined(__SANITIZE_ADDRESS__)
// Meshed under the bound of work on a body (as in the worker), the process's peak, counted from
// here, stays within 4 x the bytes + 64 MiB (or 4 x the bytes + 16 MiB over what it held, as this
// test process may hold more already), and the mesh is given up.
TEST_P(ForgedSplineShading, IsGivenUpWithinTheMemoryBound)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<char> bytes = splineFaceBytes(GetParam().poles, GetParam().height);
    TopoDS_Shape shape;
    ASSERT_TRUE(hostbrep::shapeFromBytes(bytes, shape).ok());
    EXPECT_EXIT(
        {
            const auto statusKiB = [](const char* field) {
                std::ifstream in("/proc/self/status");
                std::string line;
                while (std::getline(in, line))
                    if (line.rfind(field, 0) == 0)
                        return std::stoull(line.substr(std::strlen(field)));
                return 0ull;
            };
            std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts from here
            const unsigned long long before = statusKiB("VmRSS:") << 10;
            const unsigned long long allowance = 4ull * bytes.size() + (64ull << 20);
            const unsigned long long bound = std::max(allowance, before + 4ull * bytes.size() + (16ull << 20));
            std::vector<double> values;
            Acad::ErrorStatus es = Acad::eGeneralModelingFailure;
            {
                hostbrep::ModellerMemoryLimit memory(bytes.size());
                es = hostbrep::measureShape(hostbrep::BodyJob::kShading, shape, values, 5000);
            }
            const unsigned long long peak = statusKiB("VmHWM:") << 10;
            std::fprintf(stderr, "peak %llu of %llu bytes\n", peak, bound);
            // Stopped at the ceiling, or failed at the bound where the mesher does not stop.
            const bool givenUp = es != Acad::eOk || (values.size() == 1 && values.front() == tooMany);
            std::_Exit(peak <= bound && givenUp ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "peak");
}
#endif

// In the worker: the shading is given up, and the next body is meshed.
TEST_P(ForgedSplineShading, InTheWorkerIsGivenUpAndTheNextBodyMeshes)
{
#if defined(__SANITIZE_ADDRESS__)
    if (!GetParam().pastTheKnotCells)
        GTEST_SKIP() << "no memory bound can be set under the address sanitizer";
#endif
    const hostbrep::WorkerAnswer spline =
        hostbrep::runInWorker(hostbrep::BodyJob::kShading, splineFaceBytes(GetParam().poles, GetParam().height),
                              std::chrono::seconds(5), 2000);
    ASSERT_EQ(spline.ended, hostbrep::ApartOutcome::kDone);
    EXPECT_TRUE(spline.result.failed() || (spline.values.size() == 1 && spline.values.front() == tooMany));
    const hostbrep::WorkerAnswer box =
        hostbrep::runInWorker(hostbrep::BodyJob::kShading, bodyBytesOf(readBox()), std::chrono::seconds(5), 2000);
    ASSERT_EQ(box.ended, hostbrep::ApartOutcome::kDone);
    EXPECT_EQ(box.values.size(), 1u + 6u * (2u + 4u * 3u + 2u * 3u)) << "a box's six faces of two triangles";
}

INSTANTIATE_TEST_SUITE_P(Faces, ForgedSplineShading, ::testing::ValuesIn(kSplineFaces),
                         [](const ::testing::TestParamInfo<SplineCase>& info) { return std::string(info.param.name); });

// A spline face of a few poles, as a sweep along a curved path makes, is meshed as before.
TEST(ForgedSplineShading, AFaceOfFewPolesIsMeshed)
{
    TopoDS_Shape shape;
    ASSERT_TRUE(hostbrep::shapeFromBytes(splineFaceBytes(8, 0.2), shape).ok());
    std::vector<double> values;
    hostbrep::ModellerMemoryLimit memory(1000);
    ASSERT_EQ(hostbrep::measureShape(hostbrep::BodyJob::kShading, shape, values, 5000), Acad::eOk);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), static_cast<double>(hostbrep::MeshEnd::kMeshed));
    EXPECT_GT(values.size(), 1u + 9u * 50u);
}

// The runaway budget is the drawing's: a drawing read after the budget was spent has all of it,
// so its bodies are checked and measured.
TEST(ForgedBodyBudget, EachDrawingReadStartsWithTheWholeBudget)
{
    AcDbDatabase db;
    auto* box = new AcDb3dSolid;
    box->createBox(1, 1, 1);
    const AcDbObjectId id = ducttest::appendToModelSpace(db, box);
    ducttest::ScratchFolder dir;
    const std::string path = dir.file("box.drw");
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    hostSetRunawayBudget(0); // as an earlier drawing of the command would leave it
    AcDbDatabase reread(false);
    ASSERT_EQ(reread.readDwgFile(path.c_str()), Acad::eOk);
    AcDbObjectId readId;
    ASSERT_EQ(reread.getAcDbObjectId(readId, false, id.handle()), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, readId, AcDb::kForRead), Acad::eOk);
    const AcDb3dSolid* solid = AcDb3dSolid::cast(ent);
    ASSERT_NE(solid, nullptr);
    ASSERT_TRUE(solid->body()->fromOutside());
    EXPECT_TRUE(solid->checkValid());
    double volume = 0.0;
    EXPECT_EQ(solid->getVolume(volume), Acad::eOk);
    EXPECT_NEAR(volume, 1.0, 1e-9);
    ent->close();
    hostSetRunawayBudget(hostbrep::kRunawayBudgetSeconds);
}

// Under a limit of address space that leaves no room for the cores' threads, the modeller's work
// runs on one thread (its thread pool ends the process when a thread cannot start).
TEST(ModellerThreadsDeathTest, UnderAnAddressSpaceLimitRunOnOneThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 0;
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            unsigned long long pages = 0;
            if (statm != nullptr && std::fscanf(statm, "%llu", &pages) == 1)
                limit.rlim_cur = pages * 4096ull + (100ull << 20);
            if (statm != nullptr)
                std::fclose(statm);
            ::setrlimit(RLIMIT_AS, &limit);
            std::_Exit(hostbrep::modellerThreads() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
