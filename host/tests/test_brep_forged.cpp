// Tests of forged bodies: shape bytes whose checksum was made to match, so that they pass the
// record's check and reach the host's own checks. The modeller never works on such a body;
// the solid reports it, draws what the file kept for it and saves its bytes unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BinTools.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>

#include "brep/brepapart.h"
#include "brep/brepworker.h"
#include "brep/brepbudget.h"
#include "brep/dbexport.h"
#include "brep/dbsol3d.h"
#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"
#include "gi/girecord.h"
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
    AcDbMemoryFiler filer;
    box.dwgOutFields(&filer);
    std::vector<AcDbFilerItem> items;
    std::string error;
    acdbDecodeTaggedRecord(filer.buffer(), items, error);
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
    AcDbMemoryFiler filer;
    ForgedSolid(bytes).dwgOutFields(&filer);
    return filer.buffer();
}

Acad::ErrorStatus readRecord(AcDb3dSolid& solid, const std::vector<Adesk::UInt8>& record)
{
    AcDbMemoryFiler filer;
    filer.setBuffer(record);
    return solid.dwgInFields(&filer);
}

struct ForgeryCase {
    const char* name;
    std::function<std::vector<char>()> bytes;
};

const std::string kRegressions = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) +
                                 "/../../fuzz/regressions/fuzz_body/";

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
    // One flipped byte of the demo's utility item: a sub-shape orientation out of range, on which
    // the modeller's checker and mesher read out of bounds.
    {"orientationOutOfRange", [] { return ducttest::fileBytesAs<std::vector<char>>(kRegressions + "orientation-out-of-range-1752.bin"); }},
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
    AcGiRecordingDraw draw;
    solid.worldDraw(&draw);
    EXPECT_TRUE(draw.primitives().empty());   // nothing kept from a file to draw instead
    const ducttest::ScratchFolder dir("forged-export");
    const std::string stl = dir / "forged.stl";
    std::vector<int> leftOut;
    EXPECT_NE(acdbExportBodies({AcDbExportPart{"forged", &solid, {}}}, AcDbBodyExportFormat::kStl,
                               AcDbExportUnits::kInches, stl.c_str(), &leftOut),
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

    AcDbMemoryFiler out;
    ASSERT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), record);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ForgedBodyTest, ::testing::ValuesIn(kForgeries),
                         [](const ::testing::TestParamInfo<ForgeryCase>& info) { return std::string(info.param.name); });

// A forged body that passes every check, on which the modeller's section and booleans run for
// longer than a step may take: each step answers an error, the body is reported and used no
// more, and nothing is lost.
TEST(ForgedBodyStep, ThatRunsOutOfTimeIsAnsweredReportedAndLosesNothing)
{
    const std::vector<Adesk::UInt8> record = forgedRecord(ducttest::fileBytesAs<std::vector<char>>(kRegressions + "boolean-never-ends.bin"));
    AcDb3dSolid solid;
    ASSERT_EQ(readRecord(solid, record), Acad::eOk);
    ASSERT_TRUE(solid.checkValid()) << "the checks of a read body let it through";
    AcGiRecordingDraw before;
    solid.worldDraw(&before);
    EXPECT_FALSE(before.primitives().empty());

    double area = -1.0;
    EXPECT_EQ(solid.getSectionArea(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), area), Acad::eGeneralModelingFailure);
    EXPECT_EQ(area, -1.0);
    EXPECT_NE(solid.hostBodyProblem().find("did not finish"), std::string::npos) << solid.hostBodyProblem();
    EXPECT_FALSE(solid.checkValid());
    AcGiRecordingDraw after;
    solid.worldDraw(&after);
    EXPECT_TRUE(after.primitives().empty()) << "drawn from what the file kept (nothing here)";

    AcDb3dSolid tool;
    tool.createBox(1, 1, 1);
    EXPECT_EQ(solid.booleanOper(AcDb::kBoolSubtract, &tool), Acad::eGeneralModelingFailure);
    EXPECT_EQ(tool.booleanOper(AcDb::kBoolUnite, &solid), Acad::eGeneralModelingFailure);
    EXPECT_FALSE(tool.isNull());
    EXPECT_FALSE(solid.isNull());
    AcDbMemoryFiler out;
    ASSERT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), record);
}

// The steps on a read body besides sections, booleans and cleaning, each on a fresh copy of the
// forged body whose section runs away: what it answered, and whether it left a figure or drew.
struct BoundedStepCase {
    const char* name;
    std::function<std::pair<Acad::ErrorStatus, bool>(AcDb3dSolid&)> step;
    Acad::ErrorStatus failure = Acad::eGeneralModelingFailure;   // what it answers when it runs out
};

const BoundedStepCase kBoundedSteps[] = {
    {"silhouette",
     [](AcDb3dSolid& s) {
         AcGiRecordingDraw draw;
         draw.setView(AcGeVector3d(1, 1, 1), AcGeVector3d(0, 0, 1));
         s.viewportDraw(&draw);   // answers nothing: what it drew tells
         return std::make_pair(Acad::eGeneralModelingFailure, !draw.primitives().empty());
     }},
    {"massProps",
     [](AcDb3dSolid& s) {
         AcDbMassProps props;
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
    {"move", [](AcDb3dSolid& s) { return std::make_pair(s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0))), false); }},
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
    void SetUp() override { hostbrep::setStepSeconds(0); }
    void TearDown() override { hostbrep::setStepSeconds(hostbrep::kStepSeconds); }
};

// A step that runs out of time answers an error (a silhouette draws nothing), reports the body
// and leaves it unusable, so later steps fail at once; the record saves back unchanged.
TEST_P(ForgedBodyBoundedStep, ThatRunsOutOfTimeIsAnsweredReportedAndLosesNothing)
{
    const std::vector<Adesk::UInt8> record = forgedRecord(ducttest::fileBytesAs<std::vector<char>>(kRegressions + "boolean-never-ends.bin"));
    AcDb3dSolid solid;
    ASSERT_EQ(readRecord(solid, record), Acad::eOk);
    ASSERT_TRUE(solid.checkValid()) << "the checks of a read body let it through";

    const auto [status, leftSomething] = GetParam().step(solid);
    EXPECT_EQ(status, GetParam().failure);
    EXPECT_FALSE(leftSomething);
    EXPECT_NE(solid.hostBodyProblem().find("did not finish"), std::string::npos) << solid.hostBodyProblem();
    EXPECT_FALSE(solid.checkValid());
    double volume = -1.0;
    EXPECT_EQ(solid.getVolume(volume), Acad::eGeneralModelingFailure) << "later steps fail at once";
    AcDbMemoryFiler out;
    ASSERT_EQ(solid.dwgOutFields(&out), Acad::eOk);
    EXPECT_EQ(out.buffer(), record);
}

INSTANTIATE_TEST_SUITE_P(Steps, ForgedBodyBoundedStep, ::testing::ValuesIn(kBoundedSteps),
                         [](const ::testing::TestParamInfo<BoundedStepCase>& info) { return std::string(info.param.name); });

// A forged block on which the modeller's reader recurses until the stack overflows: it is tried
// in the reading helper, refused as a damaged record, and the helper serves the next block.
TEST(ForgedBodyRead, ThatCrashesTheReaderIsRefusedAndTheNextBlockStillReads)
{
    const std::vector<char> crashing = ducttest::fileBytesAs<std::vector<char>>(kRegressions + "reader-recursion-overflows-stack.bin");
    const std::vector<char> sound = bodyBytesOf(readBox());
    ASSERT_GT(crashing.size(), 100u);
    using hostbrep::ProbeOutcome;
    const std::pair<const std::vector<char>*, ProbeOutcome> probes[] = {
        {&sound, ProbeOutcome::kReads}, {&crashing, ProbeOutcome::kFails}, {&sound, ProbeOutcome::kReads}};
    for (const auto& [bytes, outcome] : probes)
        EXPECT_EQ(hostbrep::probeRead(*bytes), outcome) << "block of " << bytes->size() << " bytes";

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
    ASSERT_EQ(readRecord(forged, forgedRecord(ducttest::fileBytesAs<std::vector<char>>(kRegressions + "validity-check-never-ends.bin"))), Acad::eOk);
    AcDb3dSolid sound;
    ASSERT_EQ(readRecord(sound, forgedRecord(bodyBytesOf(readBox()))), Acad::eOk);
    ASSERT_TRUE(sound.body()->fromOutside());

    hostbrep::setRunawayBudget(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(forged.checkValid());
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_GE(spent, std::chrono::seconds(1));
    EXPECT_LT(spent, std::chrono::seconds(4)) << "stopped by the budget, not the check's own time";
    EXPECT_NE(forged.hostBodyProblem().find("validity check"), std::string::npos) << forged.hostBodyProblem();

    EXPECT_FALSE(sound.checkValid()) << "nothing is left for the sound body's check";
    hostbrep::setRunawayBudget(hostbrep::kRunawayBudgetSeconds);
    AcDb3dSolid soundAgain;
    ASSERT_EQ(readRecord(soundAgain, forgedRecord(bodyBytesOf(readBox()))), Acad::eOk);
    EXPECT_TRUE(soundAgain.checkValid());
    AcDbMassProps props;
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
    AcGiRecordingDraw kept(nullptr, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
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
    AcDbFileReport report;
    ASSERT_EQ(reread.readDwgFile(first.c_str(), &report), Acad::eOk);
    AcDbObjectId readId;
    ASSERT_EQ(reread.getAcDbObjectId(readId, false, id.handle()), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, readId, AcDb::kForRead), Acad::eOk);
    ASSERT_NE(AcDb3dSolid::cast(ent), nullptr);
    EXPECT_FALSE(AcDb3dSolid::cast(ent)->checkValid());
    AcGiRecordingDraw draw(&reread);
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
    AcDbFileImage a, b;
    bool ok = false;
    std::string error;
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(first), a, ok, error), Acad::eOk);
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(second), b, ok, error), Acad::eOk);
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i)
        EXPECT_EQ(a.objects[i].record, b.objects[i].record) << "object " << i;
}

} // namespace
