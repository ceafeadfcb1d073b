// Tests of the liner fitting: its record through a drawing file, what reading replaces,
// damaged records, transformation, its drawing, and that it offers no snap or grip points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/moduleheap.h"
#include "db/dbents.h"
#include "drawing_file.h"
#include "fittings/linerfitting.h"
#include "gi/girecord.h"
#include "record_cuts.h"

namespace {

// Largest 32-bit count. The damaged-record cases use it as a mesh count and, less one, as a point
// count, both far beyond what a small record can hold.
constexpr Adesk::Int32 kHuge = 0x7FFFFFFF;

// Point i is (dShift + i, 2i - 1, i * i / 2), so with dShift 10 point 3 is (13, 5, 4.5). The
// points within a mesh differ, so a lost or swapped point shows in a comparison. SetSize hands
// back the array to fill. The caller takes the mesh and passes it to a liner's list.
FitMesh* NewMesh(Adesk::Int32 iCount, char chKind, char chType, double dShift)
{
    FitMesh* pMesh = new FitMesh;
    AcGePoint3d* aPoints = pMesh->SetSize(iCount, chKind, chType);
    for (Adesk::Int32 i = 0; i < iCount; ++i)
        aPoints[i].set(dShift + i, 2.0 * i - 1, 0.5 * i * i);
    return pMesh;
}

// A four-point strip, a six-point strip and a five-point polygon.
void FillSampleLiner(SALinerFitting& liner, AcDbObjectId idFitting)
{
    // The shifts keep the x ranges apart (0 to 3, 10 to 15, -10 to -6), so meshes read back in
    // another order do not compare equal. The counts add up to the 15 points the transform test
    // expects.
    liner.meshes.Insert(NewMesh(4, 'M', 'S', 0));
    liner.meshes.Insert(NewMesh(6, 'M', 'R', 10));
    liner.meshes.Insert(NewMesh(5, 'P', 'S', -10));
    liner.info = "LINER 1 IN";
    liner.fittingId = idFitting;
}

// Copies the points in list order, so the result can still be compared after the liner has been
// read into or transformed. The borders between meshes are lost in it; whoever needs them must
// compare the counts as well.
std::vector<AcGePoint3d> AllPoints(const SALinerFitting& liner)
{
    std::vector<AcGePoint3d> apt;
    NyTPtrDListIterator<FitMesh> it(liner.meshes);
    while (const FitMesh* pMesh = it.Advance())
        apt.insert(apt.end(), pMesh->points, pMesh->points + pMesh->count);
    return apt;
}

// The entry counts are asserted first because the loop indexes both lists. A failed ASSERT leaves
// this function but not the test that called it.
void ExpectSameMeshes(const SALinerFitting& read, const SALinerFitting& written)
{
    ASSERT_EQ(read.meshes.Entries(), written.meshes.Entries());
    for (int i = 0; i < read.meshes.Entries(); ++i) {
        EXPECT_EQ(read.meshes[i]->kind, written.meshes[i]->kind) << i;
        EXPECT_EQ(read.meshes[i]->type, written.meshes[i]->type) << i;
        EXPECT_EQ(read.meshes[i]->count, written.meshes[i]->count) << i;
    }
    // Compares the coordinates exactly. The points alone could not tell meshes of 2 and 4 points
    // from meshes of 4 and 2, which is why the loop above checks each count.
    EXPECT_EQ(AllPoints(read), AllPoints(written));
}

TEST(LinerFittingFile, SurvivesADrawingFileSavedTwiceAlike)
{
    SALinerFitting::rxInit();
    acrxBuildClassHierarchy();
    AcDbDatabase db;
    const AcDbObjectId idFitting = ducttest::appendToModelSpace(db, new AcDbPoint(AcGePoint3d(1, 1, 1)));
    SALinerFitting* pWritten = new SALinerFitting;
    FillSampleLiner(*pWritten, idFitting);
    ducttest::appendToModelSpace(db, pWritten);

    DrawingFile file("liner");
    HostFileReport report;
    std::unique_ptr<AcDbDatabase> reopened = file.SaveAndReopen(db, report);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    const std::string first = ducttest::fileBytes(file.path());
    SALinerFitting* pRead = OpenOnly<SALinerFitting>(*reopened);
    SALinerFitting* pOriginal = OpenOnly<SALinerFitting>(db);
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pOriginal, nullptr);
    ExpectSameMeshes(*pRead, *pOriginal);
    EXPECT_EQ(pRead->info, "LINER 1 IN");
    EXPECT_EQ(pRead->fittingId.handle(), idFitting.handle());
    EXPECT_EQ(pRead->fittingId.objectClass(), AcDbPoint::desc());
    pRead->close();
    pOriginal->close();

    ASSERT_EQ(reopened->saveAs(file.path()), Acad::eOk);
    EXPECT_EQ(ducttest::fileBytes(file.path()), first);
}

TEST(LinerFittingFile, CutRecordIsKeptAsAProxy)
{
    SALinerFitting::rxInit();
    acrxBuildClassHierarchy();
    AcDbDatabase db;
    auto* pDamaged = new MisfiledEntity<SALinerFitting>;
    FillSampleLiner(*pDamaged, AcDbObjectId());
    pDamaged->m_write = CutRecordWriter<SALinerFitting>(2);
    ducttest::appendToModelSpace(db, pDamaged);
    ExpectDamagedRecordKeptAsProxy(db, "liner_cut");
}

std::vector<Adesk::UInt8> Write(const SALinerFitting& liner)
{
    HostMemoryFiler filer;
    EXPECT_EQ(liner.dwgOutFields(&filer), Acad::eOk);
    return filer.buffer();
}

TEST(LinerFittingRecord, EmptyLinerWritesACountOfZeroAndReplacesHeldMeshes)
{
    const SALinerFitting empty;
    const std::vector<Adesk::UInt8> bytes = Write(empty);
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(bytes, items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    const std::size_t iOwn = items.size() - 4; // version, count, info, fitting
    ASSERT_EQ(items[iOwn + 1].type, AcDb::kItemInt32);
    Adesk::Int32 iCount = -1;
    std::memcpy(&iCount, items[iOwn + 1].payload.data(), sizeof iCount);
    EXPECT_EQ(iCount, 0);

    SALinerFitting held;
    FillSampleLiner(held, AcDbObjectId());
    HostMemoryFiler filer;
    filer.setBuffer(bytes);
    ASSERT_EQ(held.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(held.meshes.Entries(), 0);
    EXPECT_EQ(held.info, "");
    HostRecordingDraw draw;
    EXPECT_TRUE(held.worldDraw(&draw));
    EXPECT_TRUE(draw.primitives().empty());
}

TEST(LinerFittingRecord, ReadingReplacesMeshesRatherThanAppending)
{
    SALinerFitting written;
    written.meshes.Insert(NewMesh(2, 'M', 'S', 7));
    SALinerFitting held;
    FillSampleLiner(held, AcDbObjectId());
    HostMemoryFiler filer;
    filer.setBuffer(Write(written));
    ASSERT_EQ(held.dwgInFields(&filer), Acad::eOk);
    ExpectSameMeshes(held, written);
    EXPECT_TRUE(filer.atEnd());
}

// SetSize takes any count, so a strip with an odd count is a record this module writes; it
// must read back, not be refused as damaged.
TEST(LinerFittingRecord, StripWithAnOddPointCountReadsBack)
{
    SALinerFitting written;
    written.meshes.Insert(NewMesh(3, 'M', 'S', 5));
    SALinerFitting read;
    HostMemoryFiler filer;
    filer.setBuffer(Write(written));
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk) << filer.failure();
    ExpectSameMeshes(read, written);
    EXPECT_TRUE(filer.atEnd());
}

// The record of a liner with one mesh of `iPoints` points, its count and point count as given.
std::vector<Adesk::UInt8> BuildRecord(Adesk::Int32 iMeshes, Adesk::Int32 iPoints, char chKind = 'M')
{
    HostMemoryFiler filer;
    AcDbEntity().dwgOutFields(&filer);
    filer.writeInt32(8);
    filer.writeInt32(iMeshes);
    filer.writeInt32('S');
    filer.writeInt32(chKind);
    filer.writeInt32(iPoints);
    for (int i = 0; i < 4; ++i)
        filer.writePoint3d(AcGePoint3d(i, 0, 0));
    filer.writeString(u"info");
    filer.writeSoftPointerId(AcDbObjectId());
    return filer.buffer();
}

// Reads `bytes` into a liner holding the sample: the failure is reported through the filer,
// the liner is left as it was and nothing of the module heap is left behind.
void ExpectDamagedRecordRejected(const std::vector<Adesk::UInt8>& bytes)
{
    NarrowToWide("warm the conversion buffer");
    const long iBlocksBefore = HeapBlocksInUse();
    {
        SALinerFitting liner;
        FillSampleLiner(liner, AcDbObjectId());
        const std::vector<AcGePoint3d> aptHeld = AllPoints(liner);
        HostMemoryFiler filer;
        filer.setBuffer(bytes);
        EXPECT_NE(liner.dwgInFields(&filer), Acad::eOk);
        EXPECT_NE(filer.filerStatus(), Acad::eOk);
        EXPECT_EQ(AllPoints(liner), aptHeld) << "the liner is left as it was";
        EXPECT_EQ(liner.info, "LINER 1 IN");
    }
    EXPECT_EQ(HeapBlocksInUse(), iBlocksBefore) << "module heap blocks left behind";
}

TEST(LinerFittingRecord, DamagedCountsAreRejected)
{
    struct Case {
        const char* name;
        Adesk::Int32 iMeshes;
        Adesk::Int32 iPoints;
        char chKind;
    };
    const Case cases[] = {
        {"negative meshes", -1, 4, 'M'}, {"huge meshes", kHuge, 4, 'M'},     {"meshes beyond the record", 2, 4, 'M'},
        {"negative points", 1, -4, 'M'}, {"huge points", 1, kHuge - 1, 'M'}, {"points beyond the record", 1, 6, 'P'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDamagedRecordRejected(BuildRecord(c.iMeshes, c.iPoints, c.chKind));
    }
    SALinerFitting sound;
    HostMemoryFiler filer;
    filer.setBuffer(BuildRecord(1, 4));
    EXPECT_EQ(sound.dwgInFields(&filer), Acad::eOk) << "the record the cases damage is sound";
}

TEST(LinerFittingRecord, RecordCutAfterAnyItemIsRejected)
{
    SALinerFitting written;
    FillSampleLiner(written, AcDbObjectId());
    const std::vector<Adesk::UInt8> full = Write(written);
    // The cuts reach as far as the last item, the fitting link. By then the meshes and the text
    // have been read, yet the liner must still be unchanged.
    ForEachCutBeforeAnItem(full, ExpectDamagedRecordRejected);
}

TEST(LinerFittingEdit, MoveRotateAndScaleTransformEveryMeshPoint)
{
    struct Case {
        const char* name;
        AcGeMatrix3d xform;
    };
    // The rotation axis is made unit length and, like the scaling, has its base away from the
    // origin. Scaling takes the first point (0, -1, 0) to (1.5, -8.5, 0): x is -1 + 2.5 * 1 and y
    // is 4 + 2.5 * -5.
    const Case cases[] = {
        {"move", AcGeMatrix3d::translation(AcGeVector3d(5, -3, 2))},
        {"rotate", AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 0).normal(), AcGePoint3d(2, 0, 1))},
        {"scale", AcGeMatrix3d::scaling(2.5, AcGePoint3d(-1, 4, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh liner for each case, so the transforms do not build up on one another.
        SALinerFitting liner;
        FillSampleLiner(liner, AcDbObjectId());
        const std::vector<AcGePoint3d> aptBefore = AllPoints(liner);
        ASSERT_EQ(liner.transformBy(c.xform), Acad::eOk);
        const std::vector<AcGePoint3d> aptAfter = AllPoints(liner);
        ASSERT_EQ(aptAfter.size(), aptBefore.size());
        ASSERT_EQ(aptAfter.size(), 15u);
        for (std::size_t i = 0; i < aptAfter.size(); ++i)
            EXPECT_TRUE(aptAfter[i].isEqualTo(c.xform * aptBefore[i])) << i;
    }
}

TEST(LinerFittingEdit, OffersNoSnapOrGripPoints)
{
    SALinerFitting liner;
    FillSampleLiner(liner, AcDbObjectId());
    const AcDbEntity& entity = liner;
    const AcGePoint3d pick(1, 1, 0);
    const AcGeMatrix3d view;
    for (AcDb::OsnapMode mode : {AcDb::kOsModeEnd, AcDb::kOsModeMid, AcDb::kOsModeNear, AcDb::kOsModeCen}) {
        SCOPED_TRACE(static_cast<int>(mode));
        AcGePoint3dArray snaps;
        AcDbIntArray geomIds;
        EXPECT_EQ(entity.getOsnapPoints(mode, 0, pick, pick, view, snaps, geomIds), Acad::eOk);
        EXPECT_EQ(entity.getOsnapPoints(mode, 0, pick, pick, view, snaps, geomIds, view), Acad::eOk);
        EXPECT_EQ(entity.getOsnapPoints(mode, Adesk::GsMarker(0), pick, pick, view, snaps, geomIds), Acad::eOk);
        EXPECT_EQ(entity.getOsnapPoints(mode, Adesk::GsMarker(0), pick, pick, view, snaps, geomIds, view), Acad::eOk);
        EXPECT_EQ(snaps.length(), 0);
    }
    AcGePoint3dArray grips;
    AcDbIntArray osnapModes;
    AcDbIntArray geomIds;
    EXPECT_EQ(entity.getGripPoints(grips, osnapModes, geomIds), Acad::eOk);
    EXPECT_EQ(grips.length(), 0) << "not the host's default centre grip";
}

TEST(LinerFittingDraw, DrawsEachMeshByLayerInListOrder)
{
    SALinerFitting liner;
    FillSampleLiner(liner, AcDbObjectId());
    HostRecordingDraw expected;
    expected.beginEntity(256, ACRX_T("0"), -1);
    NyTPtrDListIterator<FitMesh> it(liner.meshes);
    while (FitMesh* pMesh = it.Advance())
        pMesh->Draw(&expected);

    HostRecordingDraw draw;
    draw.beginEntity(3, ACRX_T("0"), -1);
    EXPECT_TRUE(liner.worldDraw(&draw));
    EXPECT_EQ(draw.subEntityTraits().color(), 256) << "by layer, not the entity's own colour";
    const std::vector<HostPrimitive>& prims = draw.primitives();
    ASSERT_EQ(prims.size(), expected.primitives().size());
    for (std::size_t i = 0; i < prims.size(); ++i) {
        EXPECT_EQ(prims[i].kind, expected.primitives()[i].kind) << i;
        EXPECT_EQ(prims[i].points, expected.primitives()[i].points) << i;
        EXPECT_EQ(prims[i].color, 256) << i;
    }
}

} // namespace
