// Tests of the elevation zone's display and snaps: the walls rising from line and arc segments,
// the wall corners as snap points, and the walls alone in colour 252 as proxy graphics.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "elevzone_sample.h"
#include "genfitting_views.h"
#include "gi/girecord.h"

namespace {

AcGePoint3d P(double x, double y, double z) { return AcGePoint3d(x, y, z); }

// The primitives of the zone's walls: what it draws beyond its outline.
std::vector<HostPrimitive> WallsOf(NyElevZone& zone, std::size_t* piOutlinePrims = nullptr)
{
    std::vector<HostPrimitive> prims = DrawingOf(zone);
    AcDbPolyline outline;
    for (unsigned int i = 0; i < zone.numVerts(); ++i) {
        AcGePoint2d pt;
        double dBulge = 0.0;
        zone.getPointAt(i, pt);
        zone.getBulgeAt(i, dBulge);
        outline.addVertexAt(i, pt, dBulge);
    }
    outline.setClosed(zone.isClosed());
    outline.setElevation(zone.elevation());
    const std::size_t iOutline = DrawingOf(outline).size();
    if (piOutlinePrims != nullptr)
        *piOutlinePrims = iOutline;
    EXPECT_LE(iOutline, prims.size());
    return std::vector<HostPrimitive>(prims.begin() + static_cast<long>(std::min(iOutline, prims.size())), prims.end());
}

void ExpectPolyline(const HostPrimitive& prim, const std::vector<AcGePoint3d>& expected, const char* pszWhat)
{
    EXPECT_EQ(prim.kind, HostPrimitive::kPolyline) << pszWhat;
    ExpectSamePoints(prim.points, expected, pszWhat);
}

TEST(ZoneWalls, ClosedRectangleDrawsTopEdgesAndWallOutlinesAndSnapsTwentyCorners)
{
    std::unique_ptr<NyElevZone> pZone(NewRectangleZone());
    const std::vector<HostPrimitive> all = DrawingOf(*pZone);
    ASSERT_EQ(all.size(), 9u);
    ExpectPolyline(all[0], {P(0, 0, 5), P(40, 0, 5), P(40, 20, 5), P(0, 20, 5), P(0, 0, 5)}, "the outline");
    const AcGePoint3d base[4] = {P(0, 0, 5), P(40, 0, 5), P(40, 20, 5), P(0, 20, 5)};
    const AcGePoint3d top[4] = {P(0, 0, 15), P(40, 0, 15), P(40, 20, 15), P(0, 20, 15)};
    std::vector<AcGePoint3d> expectedSnaps;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int j = (i + 1) % 4;
        ExpectPolyline(all[1 + 2 * i], {top[i], top[j], top[j], top[i], top[i]}, "top edge");
        ExpectPolyline(all[2 + 2 * i], {base[i], base[j], top[j], top[i], base[i]}, "wall outline");
        expectedSnaps.insert(expectedSnaps.end(), {base[i], base[j], top[j], top[i], base[i]});
    }
    const std::vector<AcGePoint3d> snaps = SnapsOfEveryForm(*pZone, AcDb::kOsModeEnd);
    ExpectSamePoints(snaps, expectedSnaps, "end snap");
    // Each base corner three times (twice as its segment's start, once as the previous one's
    // end), each top corner twice.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::count(snaps.begin(), snaps.end(), base[i]), 3) << i;
        EXPECT_EQ(std::count(snaps.begin(), snaps.end(), top[i]), 2) << i;
    }
}

TEST(ZoneWalls, OneWallPerLineOrArcSegmentAndNoneForOthers)
{
    struct Case {
        const char* what;
        std::vector<ZoneVertex> vertices;
        bool bClosed;
        double dHeight;
        std::size_t iWallPrims;
        int iEndSnaps;
    };
    const Case cases[] = {
        {"open outline of three vertices: two walls", {{0, 0}, {30, 0}, {30, 30}}, false, 8.0, 4, 10},
        {"the same closed: three walls", {{0, 0}, {30, 0}, {30, 30}}, true, 8.0, 6, 15},
        {"a repeated vertex adds no wall", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, true, 8.0, 6, 15},
        {"an arc: the arc and two rises", {{0, 0, 1.0}, {20, 0}}, false, 8.0, 3, 4},
        {"height 0 still draws the walls, on the outline", {{0, 0}, {30, 0}, {30, 30}}, false, 0.0, 4, 10},
        {"a single vertex", {{5, 5}}, true, 8.0, 0, 0},
        {"no vertex", {}, true, 8.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<NyElevZone> pZone(NewZone(c.vertices, c.bClosed, 1.0, c.dHeight));
        const std::vector<HostPrimitive> walls = WallsOf(*pZone);
        EXPECT_EQ(walls.size(), c.iWallPrims);
        EXPECT_EQ(SnapsOfEveryForm(*pZone, AcDb::kOsModeEnd).size(), static_cast<std::size_t>(c.iEndSnaps));
        if (c.dHeight == 0.0) {
            for (const HostPrimitive& wall : walls)
                for (const AcGePoint3d& pt : wall.points)
                    EXPECT_EQ(pt.z, 1.0);
        }
    }
}

TEST(ZoneWalls, ArcSegmentShowsAtTheTopWithARiseAtEachEndAndNoCentreSnap)
{
    // From (0, 0) to (20, 0) about (10, 0): anticlockwise through (10, -10), clockwise through
    // (10, 10). Elevation 2, height 6.
    for (double dBulge : {1.0, -1.0}) {
        SCOPED_TRACE(dBulge);
        std::unique_ptr<NyElevZone> pZone(NewZone({{0, 0, dBulge}, {20, 0}}, false, 2.0, 6.0));
        std::size_t iOutline = 0;
        const std::vector<HostPrimitive> walls = WallsOf(*pZone, &iOutline);
        EXPECT_EQ(iOutline, 1u) << "the host draws the outline's arc";
        ASSERT_EQ(walls.size(), 3u);
        ASSERT_EQ(walls[0].kind, HostPrimitive::kArc);
        EXPECT_TRUE(walls[0].points[0].isEqualTo(P(10, 0, 8)));
        EXPECT_DOUBLE_EQ(walls[0].radius, 10.0);
        const ArcPoints arc = ArcPointsOf(walls[0]);
        ExpectSamePoints({arc.start, arc.middle, arc.end}, {P(0, 0, 8), P(10, -10 * dBulge, 8), P(20, 0, 8)},
                         "the arc at the top");
        ExpectPolyline(walls[1], {P(0, 0, 2), P(0, 0, 8)}, "rise at the start");
        ExpectPolyline(walls[2], {P(20, 0, 2), P(20, 0, 8)}, "rise at the end");
        ExpectSamePoints(SnapsOfEveryForm(*pZone, AcDb::kOsModeEnd), {P(0, 0, 2), P(0, 0, 8), P(20, 0, 2), P(20, 0, 8)},
                         "end snap");
        EXPECT_TRUE(SnapsOfEveryForm(*pZone, AcDb::kOsModeCen).empty()) << "the polyline would offer the centre";
    }
}

TEST(ZoneSnaps, OnlyEndNodeAndNearGiveTheWallCorners)
{
    std::unique_ptr<NyElevZone> pZone(NewZoneWithArc());
    const std::vector<AcGePoint3d> corners = SnapsOfEveryForm(*pZone, AcDb::kOsModeEnd);
    EXPECT_EQ(corners.size(), 5u + 4u + 5u + 5u) << "three lines and an arc";
    for (AcDb::OsnapMode mode : {AcDb::kOsModeNode, AcDb::kOsModeNear})
        ExpectSamePoints(SnapsOfEveryForm(*pZone, mode), corners, "the same corners");
    for (AcDb::OsnapMode mode :
         {AcDb::kOsModeMid, AcDb::kOsModeCen, AcDb::kOsModeQuad, AcDb::kOsModeIns, AcDb::kOsModePerp, AcDb::kOsModeTan,
          AcDb::kOsModeApint, AcDb::kOsModeIntersec, AcDb::kOsModePar, AcDb::kOsModeCentroid}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_TRUE(SnapsOfEveryForm(*pZone, mode).empty());
    }
}

TEST(ZoneSaveAs, DrawsTheWallsAloneInColour252)
{
    std::unique_ptr<NyElevZone> pZone(NewZoneWithArc());
    pZone->setColorIndex(3);
    const std::vector<HostPrimitive> walls = WallsOf(*pZone);
    HostRecordingDraw draw(nullptr, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
    draw.beginEntity(pZone->colorIndex(), ACRX_T("ZONES"), -1);
    pZone->saveAs(&draw, AcDb::kR2007Save);
    const std::vector<HostPrimitive>& saved = draw.primitives();
    ASSERT_EQ(saved.size(), walls.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(saved[i].kind, walls[i].kind);
        ExpectSamePoints(saved[i].points, walls[i].points, "the same wall");
        EXPECT_EQ(saved[i].color, 252);
        EXPECT_EQ(saved[i].layer, u"ZONES");
    }
}

} // namespace
