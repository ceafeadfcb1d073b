// Recorded graphics drawn again: record, replay into a second recording, and compare.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include "gi/girecord.h"
#include "test_gi_drawing.h"

namespace {

struct ReplayCase {
    const char* name;
    std::function<void(HostRecordingDraw&)> draw;
};

// The three z values differ, so a replay that lost or flattened z would not compare equal.
const AcGePoint3d kTriangle[] = {{0, 0, 0}, {4, 0, 1}, {2, 3, 2}};

void drawMesh(HostRecordingDraw& d, bool withVisibility)
{
    std::vector<AcGePoint3d> grid;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            grid.emplace_back(c * 1.5, r * 2.0, r == c ? 0.5 : 0.0);
    std::vector<Adesk::UInt8> edges(7, AcGi::kAcGiVisible);
    edges[2] = AcGi::kAcGiInvisible;
    std::vector<Adesk::UInt8> faces = {AcGi::kAcGiInvisible, AcGi::kAcGiVisible};
    AcGiEdgeData edgeData;
    edgeData.setVisibility(edges.data());
    AcGiFaceData faceData;
    faceData.setVisibility(faces.data());
    d.geometry().mesh(2, 3, grid.data(), withVisibility ? &edgeData : nullptr, withVisibility ? &faceData : nullptr);
}

const ReplayCase kReplayCases[] = {
    {"polyline", [](HostRecordingDraw& d) { d.geometry().polyline(3, kTriangle); }},
    {"polygon", [](HostRecordingDraw& d) { d.geometry().polygon(3, kTriangle); }},
    {"meshWithVisibility", [](HostRecordingDraw& d) { drawMesh(d, true); }},
    {"meshAllVisible", [](HostRecordingDraw& d) { drawMesh(d, false); }},
    {"shellWithVisibility", [](HostRecordingDraw& d) { giDrawSampleShell(d.geometry()); }},
    {"shellAllVisible", [](HostRecordingDraw& d) { giDrawSampleShell(d.geometry(), false); }},
    {"circleTilted",
     [](HostRecordingDraw& d) {
         d.geometry().circle({1, 2, 3}, 2.5, AcGeVector3d(1, 1, 1));
     }},
    {"circleThroughThreePoints",
     [](HostRecordingDraw& d) {
         d.geometry().circle({0, 0, 0}, {3, 1, 0}, {1, 4, 2});
     }},
    {"arcInAVerticalPlane",
     [](HostRecordingDraw& d) {
         d.geometry().circularArc({5, 0, 1}, 3.0, {0, -1, 0}, {1, 0, 0.2}, 2.5);
     }},
    {"arcClockwiseThroughThreePoints",
     [](HostRecordingDraw& d) {
         d.geometry().circularArc({50, 0, 0}, {55, -5, 0}, {60, 0, 0});
     }},
    {"arcSector",
     [](HostRecordingDraw& d) {
         d.geometry().circularArc({0, 0, 0}, 2.0, {0, 0, 1}, {0, 1, 0}, 1.25, AcGi::kAcGiArcSector);
     }},
    {"textWithDisplayCodes",
     [](HostRecordingDraw& d) {
         // Shown as "%%d 25\u00b0": drawn again it must stay so, not become a second degree sign.
         d.geometry().text({1, 1, 0}, {0, 0, 1}, {1, 1, 0}, 2.5, 0.8, 0.2, u"%%%%%%d 25%%d");
     }},
    {"textInAStyle",
     [](HostRecordingDraw& d) {
         AcGiTextStyle style;
         style.setTextSize(1.75);
         style.setXScale(1.2);
         style.setObliquingAngle(-0.1);
         d.geometry().text({0, 5, 2}, {0, 1, 1}, {1, 0, 0}, u"Raw %%c", -1, Adesk::kTrue, style);
     }},
    {"tracesOfOtherColoursLayersAndWeights",
     [](HostRecordingDraw& d) {
         d.geometry().polyline(2, kTriangle);
         d.subEntityTraits().setColor(1);
         d.subEntityTraits().setLayerName(u"Hidden");
         d.subEntityTraits().setLineWeight(50);
         d.geometry().polygon(3, kTriangle);
         d.subEntityTraits().setColor(256);
         d.geometry().circle({0, 0, 0}, 1.0, {0, 0, 1});
     }},
};

class ReplayTest : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayTest, RecordReplayRecordGivesTheSamePrimitives)
{
    const Adesk::UInt16 kColor = 3;
    const ACHAR* const kLayer = u"Ducts";
    const int kLineWeight = 35;
    HostRecordingDraw first;
    first.beginEntity(kColor, kLayer, kLineWeight);
    GetParam().draw(first);
    ASSERT_FALSE(first.primitives().empty());

    HostRecordingDraw second;
    second.beginEntity(kColor, kLayer, kLineWeight);
    hostDrawRecording(first.primitives(), &second, kColor, kColor, kLayer, kLayer);

    // The replay draws through the geometry, which makes the recorded unit vectors unit again:
    // that may move their last bits, and nothing else.
    const double kRounding = 8.0 * std::numeric_limits<double>::epsilon();
    ASSERT_EQ(second.primitives().size(), first.primitives().size());
    for (std::size_t i = 0; i < first.primitives().size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePrimitive(first.primitives()[i], second.primitives()[i], kRounding);
    }
}

// A drawer cleared and drawn into again reuses the primitives it held: after any other
// picture, what it records must keep nothing of that picture's.
TEST_P(ReplayTest, ADrawerDrawnIntoAgainRecordsWhatAFreshOneDoes)
{
    HostRecordingDraw fresh;
    fresh.beginEntity(3, u"Ducts", 35);
    GetParam().draw(fresh);

    HostRecordingDraw reused;
    for (const ReplayCase& before : kReplayCases) {
        SCOPED_TRACE(before.name);
        reused.clear();
        reused.beginEntity(1, u"Other", 50);
        before.draw(reused);
        reused.clear();
        reused.beginEntity(3, u"Ducts", 35);
        GetParam().draw(reused);
        ASSERT_EQ(reused.primitives().size(), fresh.primitives().size());
        for (std::size_t i = 0; i < fresh.primitives().size(); ++i) {
            SCOPED_TRACE(i);
            expectSamePrimitive(fresh.primitives()[i], reused.primitives()[i]);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds the name of any case added to the table.
INSTANTIATE_TEST_SUITE_P(EveryKind, ReplayTest, ::testing::ValuesIn(kReplayCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

} // namespace
