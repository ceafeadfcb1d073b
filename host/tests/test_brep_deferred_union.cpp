// Tests of deferred unions: rings united into a solid are fused when the body is first used, and
// give the body that uniting them one at a time gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brep/dbsol3d.h"
#include "db/dbtaggedfiler.h"
#include "test_brep_shapes.h"

using namespace brepfixtures;

namespace {

struct RingPlace {
    double x;
    double turnDegrees; // about z through (x, 200), the ring's start on its axis
};

std::unique_ptr<AcDb3dSolid> placedRing(const RingPlace& place)
{
    auto solid = ring(place.x);
    if (place.turnDegrees != 0.0)
        solid->transformBy(AcGeMatrix3d::rotation(place.turnDegrees * kPi / 180.0, AcGeVector3d(0, 0, 1),
                                                  AcGePoint3d(place.x, 200, 0)));
    return solid;
}

// Unites the rings into the first; with `useEachStep` the body is used after every union, so
// each is fused at once.
std::unique_ptr<AcDb3dSolid> uniteRings(const std::vector<RingPlace>& places, bool useEachStep)
{
    // The list must hold at least one place, as front is called on it unchecked.
    auto result = placedRing(places.front());
    for (std::size_t k = 1; k < places.size(); ++k) {
        auto next = placedRing(places[k]);
        EXPECT_EQ(result->booleanOper(AcDb::kBoolUnite, next.get()), Acad::eOk) << "ring " << k;
        EXPECT_TRUE(next->isNull()) << "the united ring is consumed";
        if (useEachStep) {
            EXPECT_GT(volumeOf(*result), 0.0);
        }
    }
    return result;
}

// A failed ASSERT returns from this helper alone, not from the calling test, and needs the helper
// to return void.
void expectSameBounds(const AcDb3dSolid& actual, const AcDb3dSolid& expected)
{
    AcDbExtents a, e;
    ASSERT_EQ(actual.getGeomExtents(a), Acad::eOk);
    ASSERT_EQ(expected.getGeomExtents(e), Acad::eOk);
    EXPECT_LT(a.minPoint().distanceTo(e.minPoint()), 1e-6);
    EXPECT_LT(a.maxPoint().distanceTo(e.maxPoint()), 1e-6);
}

// For example, row(3, 8, 6) gives rings at x = 10, 18 and 26, turned by 0, 6 and 12 degrees.
std::vector<RingPlace> row(int count, double step, double turnStep)
{
    std::vector<RingPlace> places;
    for (int k = 0; k < count; ++k)
        places.push_back({10 + step * k, turnStep * k});
    return places;
}

struct DeferredCase {
    const char* name;
    std::vector<RingPlace> rings; // each overlapping the next
};

class DeferredUnionTest : public ::testing::TestWithParam<DeferredCase> {};

TEST_P(DeferredUnionTest, GivesTheBodyOfUnitingOneByOne)
{
    const DeferredCase& c = GetParam();
    auto stepwise = uniteRings(c.rings, true);
    auto deferred = uniteRings(c.rings, false);
    EXPECT_TRUE(deferred->checkValid());
    const double expected = volumeOf(*stepwise);
    EXPECT_NEAR(volumeOf(*deferred), expected, 1e-6 * expected);
    // Agreement alone would not notice both ways failing alike. This bound rules out keeping just
    // the first ring; the next rules out adding the volumes up, as six rings must stay under 5.994
    // ring volumes.
    EXPECT_GT(expected, ringVolume());
    EXPECT_LT(volumeOf(*deferred), c.rings.size() * ringVolume() * (1 - 1e-3)) << "overlaps count once";
    expectSameBounds(*deferred, *stepwise);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, DeferredUnionTest,
    ::testing::Values(DeferredCase{"sixInARow", row(6, 8, 0)}, DeferredCase{"threeTurnedAlongABend", row(3, 8, 6)},
                      // Levels of odd length, fused side by side as the corrugated tube's rings are.
                      DeferredCase{"sevenTurnedAlongABend", row(7, 12, 4)}),
    [](const ::testing::TestParamInfo<DeferredCase>& info) { return std::string(info.param.name); });

TEST(DeferredUnion, TouchingAndApartRingsKeepEveryRingsVolume)
{
    // At step 20 neighbours meet without sharing volume, and at step 50 they are 30 apart, so in
    // both cases the total is exactly five rings.
    for (const double step : {20.0, 50.0}) {
        auto united = uniteRings(row(5, step, 0), false);
        EXPECT_TRUE(united->checkValid()) << "step " << step;
        EXPECT_NEAR(volumeOf(*united), 5 * ringVolume(), 1e-6 * ringVolume()) << "step " << step;
    }
}

TEST(DeferredUnion, PendingUnionsGoWithTheBodyWhereverItIsUsed)
{
    const std::vector<RingPlace> places = row(4, 8, 0);
    const double united = volumeOf(*uniteRings(places, true));

    auto moved = uniteRings(places, false);
    ASSERT_EQ(moved->transformBy(AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0))), Acad::eOk);
    EXPECT_NEAR(volumeOf(*moved), united, 1e-6 * united);
    AcDbExtents extents;
    ASSERT_EQ(moved->getGeomExtents(extents), Acad::eOk);
    EXPECT_NEAR(extents.minPoint().x, 110, 1e-6) << "every ring moved, not the first alone";
    EXPECT_NEAR(extents.maxPoint().x, 110 + 3 * 8 + 20, 1e-6);

    auto filed = uniteRings(places, false);
    HostMemoryFiler filer;
    ASSERT_EQ(filed->dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    AcDb3dSolid readBack;
    ASSERT_EQ(readBack.dwgInFields(&filer), Acad::eOk);
    EXPECT_NEAR(volumeOf(readBack), united, 1e-6 * united);

    auto original = uniteRings(places, false);
    std::unique_ptr<AcRxObject> copy(original->clone());
    ASSERT_NE(AcDb3dSolid::cast(copy.get()), nullptr);
    EXPECT_NEAR(volumeOf(*AcDb3dSolid::cast(copy.get())), united, 1e-6 * united);

    // Another boolean works on the united body: cutting away the first ring leaves the rest.
    auto cut = uniteRings(places, false);
    auto first = placedRing(places.front());
    ASSERT_EQ(cut->booleanOper(AcDb::kBoolSubtract, first.get()), Acad::eOk);
    EXPECT_NEAR(volumeOf(*cut), united - ringVolume(), 1e-6 * united);
}

TEST(DeferredUnion, AnEmptySolidTakesTheBodyWithItsPendingUnions)
{
    // A step of 20 makes the rings touch without overlapping, so the expected volume is a plain
    // multiple of one ring.
    const std::vector<RingPlace> places = row(3, 20, 0);
    auto source = uniteRings(places, false);
    AcDb3dSolid empty;
    ASSERT_EQ(empty.booleanOper(AcDb::kBoolUnite, source.get()), Acad::eOk);
    EXPECT_TRUE(source->isNull());
    EXPECT_NEAR(volumeOf(empty), 3 * ringVolume(), 1e-6 * ringVolume());
}

TEST(DeferredUnion, ABodyMadeAnewDropsThePendingUnions)
{
    auto boxed = uniteRings(row(3, 8, 0), false);
    ASSERT_EQ(boxed->createBox(2, 3, 4), Acad::eOk);
    // The box alone has volume 2 * 3 * 4 = 24; a pending ring fused in afterwards would make it
    // larger.
    EXPECT_NEAR(volumeOf(*boxed), 24.0, 1e-9);

    auto revolved = uniteRings(row(3, 8, 0), false);
    // The triangle has area 20 * 10 / 2 = 100 and lies 25 to 35 from the axis at y = 200. A full
    // turn gives the volume of a single ring, so rings still pending would show as extra.
    auto tri = polyline({{10, 225}, {20, 235}, {30, 225}}, true);
    auto region = regionOf(tri.get());
    ASSERT_TRUE(region);
    ASSERT_EQ(revolved->revolve(region.get(), AcGePoint3d(10, 200, 0), AcGeVector3d(1, 0, 0), 2 * kPi), Acad::eOk);
    EXPECT_NEAR(volumeOf(*revolved), ringVolume(), 1e-6 * ringVolume());
}

} // namespace
