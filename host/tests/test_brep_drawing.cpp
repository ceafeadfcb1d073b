// Bodies through the drawing file: solids, regions and swept surfaces saved, reopened and saved again.
#include <gtest/gtest.h>

#include "brep/dbsol3d.h"
#include "test_brep_shapes.h"
#include "test_db_support.h"
#include "db/dbfile.h"

using namespace brepfixtures;

namespace {

// What a reader can tell of a body: its measure, its box and whether it is sound.
struct BodyFacts {
    double measure = -1.0; // volume of a solid, area of a region or surface
    AcDbExtents extents;
    bool valid = false;
};

// Tries the three body classes in turn, since a volume comes from a solid but an area from a
// region or surface. The checks are EXPECT, so a failed box is reported and the remaining facts
// are still gathered.
BodyFacts factsOf(AcDbEntity* ent)
{
    BodyFacts f;
    EXPECT_EQ(ent->getGeomExtents(f.extents), Acad::eOk);
    if (auto* solid = AcDb3dSolid::cast(ent)) {
        f.measure = volumeOf(*solid);
        f.valid = solid->checkValid();
    } else if (auto* region = AcDbRegion::cast(ent)) {
        region->getArea(f.measure);
        // A region counts as valid once the cast succeeds, so for regions the measure and the box
        // carry the comparison.
        f.valid = true;
    } else if (auto* surface = AcDbSweptSurface::cast(ent)) {
        surface->getArea(f.measure);
        f.valid = surface->checkValid();
    }
    return f;
}

// Collects the facts in model space order, which lets the test compare the lists before saving and
// after reopening index by index. An entity that does not open is reported and skipped, leaving
// the list shorter. Each opened one is closed before the next.
std::vector<BodyFacts> modelFacts(AcDbDatabase& db)
{
    std::vector<BodyFacts> facts;
    for (const AcDbObjectId& id : hkModelSpace(db)) {
        AcDbEntity* ent = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        if (ent == nullptr)
            continue;
        facts.push_back(factsOf(ent));
        ent->close();
    }
    return facts;
}

TEST(BodyDrawing, SavedBodiesReopenWithTheirVolumeBoxAndValidityAndSaveIdentically)
{
    ducttest::ScratchFolder dir;
    const std::string path = dir.file("bodies.drw");
    std::vector<BodyFacts> before;
    {
        AcDbDatabase db;
        auto corner = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
        ASSERT_TRUE(corner->checkValid());
        ducttest::appendToModelSpace(db, corner.release());
        auto rings = ring(10);
        auto next = ring(30);
        ASSERT_EQ(rings->booleanOper(AcDb::kBoolUnite, next.get()), Acad::eOk);
        ducttest::appendToModelSpace(db, rings.release());
        AcDbCircle circle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 4);
        auto region = regionOf(&circle);
        ASSERT_TRUE(region);
        ducttest::appendToModelSpace(db, region.release());
        AcDbCircle profile(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), 5.0);
        auto pipePath = polyline({{0, 0}, {0, 50}, {40, 50}}, false);
        auto* surface = new AcDbSweptSurface;
        ASSERT_EQ(surface->createSweptSurface(&profile, pipePath.get()), Acad::eOk);
        ducttest::appendToModelSpace(db, surface);
        before = modelFacts(db);
        ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
    }
    const std::vector<Adesk::UInt8> first = ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path);

    AcDbDatabase back(false);
    HostFileReport report;
    ASSERT_EQ(back.readDwgFile(path.c_str(), &report), Acad::eOk);
    EXPECT_TRUE(report.problems.empty());
    EXPECT_EQ(report.proxyCount, 0);
    const AcRxClass* expected[] = {AcDb3dSolid::desc(), AcDb3dSolid::desc(), AcDbRegion::desc(),
                                   AcDbSweptSurface::desc()};
    const AcDbObjectIdArray model = hkModelSpace(back);
    ASSERT_EQ(model.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model[i].objectClass(), expected[i]) << i;

    const std::vector<BodyFacts> after = modelFacts(back);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entity " << i);
        EXPECT_GT(before[i].measure, 0.0);
        EXPECT_NEAR(after[i].measure, before[i].measure, 1e-9 * before[i].measure);
        EXPECT_LT(after[i].extents.minPoint().distanceTo(before[i].extents.minPoint()), 1e-9);
        EXPECT_LT(after[i].extents.maxPoint().distanceTo(before[i].extents.maxPoint()), 1e-9);
        EXPECT_EQ(after[i].valid, before[i].valid);
        EXPECT_TRUE(after[i].valid);
    }

    // The second save writes every record and every proxy graphics block as the first did.
    ASSERT_EQ(back.saveAs(path.c_str()), Acad::eOk);
    HostFileImage firstImage, secondImage;
    bool crcOk = false;
    HostReadFailure failure;
    ASSERT_EQ(hostReadFileImage(first, firstImage, crcOk, failure), Acad::eOk) << failure.detail;
    ASSERT_EQ(hostReadFileImage(ducttest::fileBytesAs<std::vector<Adesk::UInt8>>(path), secondImage, crcOk, failure),
              Acad::eOk)
        << failure.detail;
    EXPECT_EQ(secondImage.header, firstImage.header);
    EXPECT_TRUE(secondImage.classes == firstImage.classes);
    ASSERT_EQ(secondImage.objects.size(), firstImage.objects.size());
    for (std::size_t i = 0; i < firstImage.objects.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "object " << i);
        const HostFileObject& a = firstImage.objects[i];
        const HostFileObject& b = secondImage.objects[i];
        EXPECT_EQ(b.handle, a.handle);
        EXPECT_EQ(b.ownerHandle, a.ownerHandle);
        EXPECT_EQ(b.classIndex, a.classIndex);
        EXPECT_EQ(b.record, a.record);
        EXPECT_EQ(b.graphics, a.graphics);
    }
}

} // namespace
