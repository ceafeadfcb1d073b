// Tests of AcDbSweptSurface: a circle swept along a polyline or spline as an open pipe surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brep/dbsol3d.h"
#include "db/dbtaggedfiler.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;

namespace {

AcGePoint3dArray points(std::initializer_list<AcGePoint3d> pts)
{
    AcGePoint3dArray a;
    for (const AcGePoint3d& p : pts)
        a.append(p);
    return a;
}

// Each test gets its own fixture object, so a profile or spline touched by one test never reaches
// the next.
class SweptSurfaceTest : public ::testing::Test {
protected:
    // A circle of radius 5 away from the path and facing elsewhere: the sweep places it.
    AcDbCircle m_profile{AcGePoint3d(200, 200, 200), AcGeVector3d(1, 1, 0), 5.0};
    // These four fit points are what later tests count on: the first is the origin, the third (30,
    // 80, 0), and there are four of them in the grips and in the written record.
    AcDbSpline m_spline{points({{0, 0, 0}, {0, 50, 10}, {30, 80, 0}, {60, 90, 0}})};
};

// The path is 100 long and then 60, so the expected area is 2π·5·160, about 5026.5. The corner at
// (0, 100) must not change that: what the pipe wall loses on the inside of the bend it gains on
// the outside. The tolerance is relative to the area.
TEST_F(SweptSurfaceTest, AlongAPolylineTheAreaIsCircumferenceTimesLength)
{
    auto path = polyline({{0, 0}, {0, 100}, {60, 100}}, false);
    AcDbSweptSurface surface;
    ASSERT_EQ(surface.createSweptSurface(&m_profile, path.get()), Acad::eOk);
    EXPECT_TRUE(surface.checkValid());
    double area = 0.0;
    ASSERT_EQ(surface.getArea(area), Acad::eOk);
    EXPECT_NEAR(area, 2 * kPi * 5 * 160, 1e-6 * area);
    // The profile was carried to the path's start, square to it.
    AcDbExtents ext;
    ASSERT_EQ(surface.getGeomExtents(ext), Acad::eOk);
    // The path starts at the origin heading along +y, so the circle there lies in the plane y = 0
    // and reaches x = -5. A minimum y of 0 shows that nothing bulges back behind the start. The
    // second leg runs at y = 100, and the radius takes the top to 105.
    EXPECT_NEAR(ext.minPoint().x, -5.0, 1e-6);
    EXPECT_NEAR(ext.minPoint().y, 0.0, 1e-6);
    EXPECT_NEAR(ext.maxPoint().y, 105.0, 1e-6);
}

TEST_F(SweptSurfaceTest, AlongASplineGripsAreTheFitPointsAndMoveWithIt)
{
    AcDbSweptSurface surface;
    ASSERT_EQ(surface.createSweptSurface(&m_profile, &m_spline), Acad::eOk);
    EXPECT_TRUE(surface.checkValid());
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(surface.getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 4);
    EXPECT_LT(grips[2].distanceTo(AcGePoint3d(30, 80, 0)), 1e-12);

    double before = 0.0, after = 0.0;
    surface.getArea(before);
    const AcGeVector3d shift(10, -5, 2);
    ASSERT_EQ(surface.transformBy(AcGeMatrix3d::translation(shift)), Acad::eOk);
    // Emptied so that the check on the first grip can only see a point from the second call, not
    // one left from before the move.
    grips.removeAll();
    surface.getGripPoints(grips, modes, ids);
    EXPECT_LT(grips[0].distanceTo(AcGePoint3d(10, -5, 2)), 1e-12);
    surface.getArea(after);
    EXPECT_NEAR(after, before, 1e-9 * before);
    AcDbExtents ext;
    ASSERT_EQ(surface.getGeomExtents(ext), Acad::eOk);
    // The path's last fit point moves from x = 60 to 70, and the pipe's wall around it must reach
    // beyond that. This shows that the body moved too, not just the grips.
    EXPECT_GT(ext.maxPoint().x, 60 + 10);
}

TEST_F(SweptSurfaceTest, RecordReadsBackBodyAndPath)
{
    AcDbSweptSurface surface;
    ASSERT_EQ(surface.createSweptSurface(&m_profile, &m_spline), Acad::eOk);
    HostMemoryFiler filer;
    ASSERT_EQ(surface.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    AcDbSweptSurface back;
    ASSERT_EQ(back.dwgInFields(&filer), Acad::eOk);
    EXPECT_TRUE(filer.atEnd());
    double a = 0.0, b = 0.0;
    surface.getArea(a);
    ASSERT_EQ(back.getArea(b), Acad::eOk);
    EXPECT_NEAR(b, a, 1e-9 * a);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    back.getGripPoints(grips, modes, ids);
    EXPECT_EQ(grips.length(), 4);
}

TEST_F(SweptSurfaceTest, NewerOrDamagedRecordsChangeNothing)
{
    AcDbSweptSurface surface;
    ASSERT_EQ(surface.createSweptSurface(&m_profile, &m_spline), Acad::eOk);
    HostMemoryFiler good;
    ASSERT_EQ(surface.dwgOutFields(&good), Acad::eOk);
    std::vector<HostFilerItem> items;
    const HostReadFailure split = hostDecodeTaggedRecord(good.buffer(), items);
    ASSERT_TRUE(split.ok()) << split.placedText();
    // The surface's own items close the record: version, body count, body, body checksum, point
    // count, points.
    const std::size_t own = 5 + 4;
    ASSERT_GT(items.size(), own);
    const std::size_t versionAt = items[items.size() - own].offset;
    const std::size_t countAt = items[items.size() - 5].offset;

    auto readInto = [&](std::vector<Adesk::UInt8> bytes, AcDbSweptSurface& target) {
        HostMemoryFiler f;
        f.setBuffer(std::move(bytes));
        return target.dwgInFields(&f);
    };
    std::vector<Adesk::UInt8> newer = good.buffer();
    newer[versionAt + 1] = 2; // version 2, little-endian
    // The target already holds a surface; a refused record leaves it.
    auto path = polyline({{0, 0}, {0, 100}}, false);
    AcDbSweptSurface target;
    ASSERT_EQ(target.createSweptSurface(&m_profile, path.get()), Acad::eOk);
    auto unchanged = [&]() {
        double area = 0.0;
        return target.getArea(area) == Acad::eOk && std::fabs(area - 2 * kPi * 5 * 100) < 1e-6;
    };
    EXPECT_EQ(readInto(newer, target), Acad::eMakeMeProxy);
    EXPECT_TRUE(unchanged());

    std::vector<Adesk::UInt8> huge = good.buffer();
    huge[countAt + 4] = 0x7f; // the point count's high byte
    EXPECT_NE(readInto(huge, target), Acad::eOk);
    EXPECT_TRUE(unchanged());

    std::vector<Adesk::UInt8> cut(good.buffer().begin(), good.buffer().end() - 10);
    EXPECT_NE(readInto(cut, target), Acad::eOk);
    EXPECT_TRUE(unchanged());
}

TEST_F(SweptSurfaceTest, BadProfileOrPathAnswersErrors)
{
    AcDbSweptSurface surface;
    auto openProfile = polyline({{0, 0}, {5, 0}, {5, 5}}, false);
    auto onePoint = polyline({{3, 3}}, false);
    AcDbLine zero(AcGePoint3d(1, 1, 1), AcGePoint3d(1, 1, 1));
    EXPECT_EQ(surface.createSweptSurface(openProfile.get(), &m_spline), Acad::eNotClosed);
    EXPECT_EQ(surface.createSweptSurface(&m_profile, onePoint.get()), Acad::eDegenerateGeometry);
    EXPECT_EQ(surface.createSweptSurface(&m_profile, &zero), Acad::eDegenerateGeometry);
    EXPECT_EQ(surface.createSweptSurface(nullptr, &m_spline), Acad::eInvalidInput);
    // The same surface went through all the refused calls, so this shows that none of them left a
    // partial body behind.
    EXPECT_TRUE(surface.isNull());
}

} // namespace
