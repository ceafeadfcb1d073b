// Tests of body filing: a solid's or region's body kept as one byte block in its record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brep/dbsol3d.h"
#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;

namespace {

// Reaches the body block alone, without the entity fields around it.
class BodyFiling : public AcDb3dSolid {
public:
    using AcDb3dSolid::hostReadKeptGeometry;
    using AcDb3dSolid::hostWriteKeptGeometry;
};

void expectSameSolid(const AcDb3dSolid& a, const AcDb3dSolid& b)
{
    HostMassProps pa, pb;
    ASSERT_EQ(a.getMassProps(pa), Acad::eOk);
    ASSERT_EQ(b.getMassProps(pb), Acad::eOk);
    EXPECT_NEAR(pb.volume, pa.volume, 1e-9 * pa.volume);
    EXPECT_LT(pb.centroid.distanceTo(pa.centroid), 1e-9);
    AcDbExtents ea, eb;
    ASSERT_EQ(a.getGeomExtents(ea), Acad::eOk);
    ASSERT_EQ(b.getGeomExtents(eb), Acad::eOk);
    EXPECT_LT(eb.minPoint().distanceTo(ea.minPoint()), 1e-9);
    EXPECT_LT(eb.maxPoint().distanceTo(ea.maxPoint()), 1e-9);
    EXPECT_EQ(b.checkValid(), a.checkValid());
    EXPECT_EQ(b.numFaces(), a.numFaces());
}

TEST(BodyFiling, SolidRecordReadsBackTheSameBody)
{
    auto solid = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
    ASSERT_TRUE(solid->checkValid());
    HostMemoryFiler filer;
    ASSERT_EQ(solid->dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    AcDb3dSolid back;
    ASSERT_EQ(back.dwgInFields(&filer), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    expectSameSolid(*solid, back);
}

TEST(BodyFiling, ARecordReadBackWritesTheSameBytes)
{
    auto solid = roundSweep(10, {{0, 0}, {0, 100}, {60, 100}});
    HostMemoryFiler first;
    ASSERT_EQ(solid->dwgOutFields(&first), Acad::eOk);
    first.rewind();
    AcDb3dSolid back;
    ASSERT_EQ(back.dwgInFields(&first), Acad::eOk);
    HostMemoryFiler second;
    ASSERT_EQ(back.dwgOutFields(&second), Acad::eOk);
    EXPECT_EQ(second.buffer(), first.buffer());

    // A changed body is written from its new shape.
    ASSERT_EQ(back.transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0))), Acad::eOk);
    HostMemoryFiler moved;
    ASSERT_EQ(back.dwgOutFields(&moved), Acad::eOk);
    EXPECT_NE(moved.buffer(), first.buffer());
    moved.rewind();
    AcDb3dSolid movedBack;
    ASSERT_EQ(movedBack.dwgInFields(&moved), Acad::eOk);
    AcDbExtents e0, e1;
    ASSERT_EQ(solid->getGeomExtents(e0), Acad::eOk);
    ASSERT_EQ(movedBack.getGeomExtents(e1), Acad::eOk);
    EXPECT_NEAR(e1.minPoint().x, e0.minPoint().x + 5, 1e-9);
}

TEST(BodyFiling, CloneCarriesTheBody)
{
    auto solid = ring(10);
    std::unique_ptr<AcRxObject> copy(solid->clone());
    AcDb3dSolid* cloned = AcDb3dSolid::cast(copy.get());
    ASSERT_NE(cloned, nullptr);
    expectSameSolid(*solid, *cloned);
    // The copy is its own: moving it leaves the original.
    ASSERT_EQ(cloned->transformBy(AcGeMatrix3d::translation(AcGeVector3d(90, 0, 0))), Acad::eOk);
    HostMassProps a, b;
    solid->getMassProps(a);
    cloned->getMassProps(b);
    EXPECT_NEAR(b.centroid.x - a.centroid.x, 90.0, 1e-6);
}

TEST(BodyFiling, RegionRecordReadsBack)
{
    AcDbCircle circle(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 1), 4);
    auto region = regionOf(&circle);
    ASSERT_TRUE(region);
    HostMemoryFiler filer;
    ASSERT_EQ(region->dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    AcDbRegion back;
    ASSERT_EQ(back.dwgInFields(&filer), Acad::eOk);
    double area = 0.0;
    ASSERT_EQ(back.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, 16 * kPi, 1e-9);
}

TEST(BodyFiling, EmptySolidIsACountOfZero)
{
    BodyFiling empty;
    HostMemoryFiler filer;
    ASSERT_EQ(empty.hostWriteKeptGeometry(&filer), Acad::eOk);
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(filer.buffer(), items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, AcDb::kItemInt32);

    BodyFiling reader;
    reader.createBox(1, 1, 1);
    filer.rewind();
    ASSERT_EQ(reader.hostReadKeptGeometry(&filer), Acad::eOk);
    EXPECT_TRUE(reader.isNull());
}

// The same checksum the host uses for the block, taken over the shape bytes alone. The tests use
// it both to build blocks and to check the ones a solid writes.
Adesk::UInt32 crcOf(const std::vector<char>& bytes)
{
    return hostCrc32(reinterpret_cast<const Adesk::UInt8*>(bytes.data()), bytes.size());
}

// A shape block as the writer files it: count, bytes, checksum of the bytes.
void writeBlock(HostMemoryFiler& f, const std::vector<char>& bytes)
{
    f.writeInt32(static_cast<Adesk::Int32>(bytes.size()));
    f.writeBytes(bytes.data(), bytes.size());
    f.writeUInt32(crcOf(bytes));
}

TEST(BodyFiling, BlockIsACountThenTheShapeBytes)
{
    BodyFiling box;
    box.createBox(1, 2, 3);
    HostMemoryFiler filer;
    ASSERT_EQ(box.hostWriteKeptGeometry(&filer), Acad::eOk);
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(filer.buffer(), items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].type, AcDb::kItemInt32);
    EXPECT_EQ(items[1].type, AcDb::kItemBytes);
    EXPECT_EQ(items[2].type, AcDb::kItemUInt32);
    filer.rewind();
    Adesk::Int32 count = 0;
    ASSERT_EQ(filer.readInt32(&count), Acad::eOk);
    std::vector<char> bytes(static_cast<std::size_t>(count));
    ASSERT_EQ(filer.readBytes(bytes.data(), bytes.size()), Acad::eOk);
    const std::string head(bytes.begin(), bytes.begin() + 24);
    EXPECT_EQ(head, "\nOpen CASCADE Topology V");
    Adesk::UInt32 checksum = 0;
    ASSERT_EQ(filer.readUInt32(&checksum), Acad::eOk);
    EXPECT_EQ(checksum, crcOf(bytes));
}

struct DamageCase {
    const char* name;
    std::function<void(HostMemoryFiler&)> write;
};

class DamagedBodyTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBodyTest, AnswersAnErrorAndKeepsTheBody)
{
    HostMemoryFiler filer;
    GetParam().write(filer);
    filer.rewind();
    BodyFiling solid;
    solid.createBox(1, 2, 3);
    EXPECT_NE(solid.hostReadKeptGeometry(&filer), Acad::eOk);
    EXPECT_NE(filer.filerStatus(), Acad::eOk);
    EXPECT_NEAR(volumeOf(solid), 6.0, 1e-9);
}

std::vector<char> boxBytes()
{
    BodyFiling box;
    box.createBox(1, 1, 1);
    HostMemoryFiler f;
    box.hostWriteKeptGeometry(&f);
    f.rewind();
    Adesk::Int32 n = 0;
    f.readInt32(&n);
    std::vector<char> bytes(static_cast<std::size_t>(n));
    f.readBytes(bytes.data(), bytes.size());
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedBodyTest,
    ::testing::Values(DamageCase{"negativeCount", [](HostMemoryFiler& f) { f.writeInt32(-5); }},
                      DamageCase{"countBeyondTheRecord",
                                 [](HostMemoryFiler& f) {
                                     f.writeInt32(0x7fffffff);
                                     f.writeBytes("abc", 3);
                                 }},
                      DamageCase{"countWithoutBlock", [](HostMemoryFiler& f) { f.writeInt32(10); }},
                      DamageCase{"blockOfAnotherSize",
                                 [](HostMemoryFiler& f) {
                                     const std::vector<char> b = boxBytes();
                                     f.writeInt32(static_cast<Adesk::Int32>(b.size() - 1));
                                     f.writeBytes(b.data(), b.size());
                                 }},
                      DamageCase{"notAShape", [](HostMemoryFiler& f) { writeBlock(f, std::vector<char>(300, 'x')); }},
                      DamageCase{"truncatedShape",
                                 [](HostMemoryFiler& f) {
                                     const std::vector<char> b = boxBytes();
                                     writeBlock(f, std::vector<char>(b.begin(), b.begin() + b.size() / 2));
                                 }},
                      // Damaged bytes never reach the modeller's reader, which trusts what it reads.
                      DamageCase{"changedByteInTheShape",
                                 [](HostMemoryFiler& f) {
                                     std::vector<char> b = boxBytes();
                                     const Adesk::UInt32 checksum = crcOf(b);
                                     b[b.size() / 2] ^= 0x5A;
                                     f.writeInt32(static_cast<Adesk::Int32>(b.size()));
                                     f.writeBytes(b.data(), b.size());
                                     f.writeUInt32(checksum);
                                 }},
                      DamageCase{"missingChecksum",
                                 [](HostMemoryFiler& f) {
                                     const std::vector<char> b = boxBytes();
                                     f.writeInt32(static_cast<Adesk::Int32>(b.size()));
                                     f.writeBytes(b.data(), b.size());
                                 }},
                      DamageCase{"doubleForCount", [](HostMemoryFiler& f) { f.writeDouble(3.0); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

} // namespace
