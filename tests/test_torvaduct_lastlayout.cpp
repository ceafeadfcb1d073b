// Tests of a duct run drawn from its last layout: after each way a run can change (members set
// as the design application sets them, transforms, grip and stretch moves, record reads, an
// undo's re-read, copies, explode, the host's tolerance, outlines laid out from outside) it
// draws, keeps, files and lists exactly what a twin laid out on every display does; and an
// unchanged run lays nothing out again.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "duct_run.h"
#include "solid_drawing.h"

namespace {

// Exact text of a value, so that any bit of difference shows.
std::string Exact(double d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a ", d);
    return text;
}
std::string Exact(const AcGePoint3d& pt) { return Exact(pt.x) + Exact(pt.y) + Exact(pt.z) + "| "; }
std::string Exact(const AcGeVector3d& vec) { return Exact(vec.x) + Exact(vec.y) + Exact(vec.z) + "| "; }
std::string Exact(int i) { return std::to_string(i) + " "; }

std::string ExactDrawing(const std::vector<HostPrimitive>& prims)
{
    std::string text;
    for (const HostPrimitive& prim : prims) {
        text += "kind " + Exact(int(prim.kind)) + "colour " + Exact(int(prim.color)) + "weight " +
                Exact(prim.lineWeight) + "layer " + std::string(prim.layer.begin(), prim.layer.end()) + " points ";
        for (const AcGePoint3d& pt : prim.points)
            text += Exact(pt);
        text +=
            "radius " + Exact(prim.radius) + Exact(prim.normal) + Exact(prim.startVector) + Exact(prim.sweep) + "\n";
    }
    return text;
}

// Every value a display writes, with the outlines of the legs it lays out.
std::string ExactDerived(const TorvaDuct& run)
{
    std::string text = Exact(run.m_ptCorner) + Exact(run.m_ptEnd) + Exact(run.m_iSections) + Exact(run.m_iSections2) +
                       Exact(run.m_dTotalLength) + Exact(run.m_dTangentLen) + Exact(run.m_dThroatIn) +
                       Exact(run.m_dThroatOut) + Exact(run.m_dCornerGap) + Exact(run.m_iLegCount) +
                       Exact(run.m_iTurnCount) + "\nsections ";
    for (int n : run.m_aiSections)
        text += Exact(n);
    text += "\nthroats in ";
    for (double d : run.m_adThroatIn)
        text += Exact(d);
    text += "\nthroats out ";
    for (double d : run.m_adThroatOut)
        text += Exact(d);
    text += "\nelbows ";
    for (int i = 0; i < 3 * run.m_ptElbow.Held(); ++i)
        text += Exact(run.m_ptElbow[i]);
    for (int k = 0; k < 2; ++k) {
        text += "\nleg " + Exact(k) + Exact(run.m_ptSection.LaidOut(k));
        for (int i = 0; i < run.m_ptSection.LaidOut(k); ++i)
            for (int c = 0; c < DuctSectionOutlines::kCorners; ++c)
                text += Exact(run.m_ptSection[k][i][c]);
    }
    return text;
}

// What one display shows and leaves: the primitives, the derived values, the record, the list.
struct Display {
    std::string drawing;
    std::string derived;
    std::vector<Adesk::UInt8> record;
    std::string listed;
};

Display DisplayOf(TorvaDuct& run)
{
    Display shown;
    shown.drawing = ExactDrawing(DrawingOf(run));
    shown.derived = ExactDerived(run);
    shown.record = RecordOf(run);
    CommandLineCapture capture;
    run.list();
    shown.listed = capture.text();
    return shown;
}

// The display as it was before runs kept their layout: laid out on every draw.
Display LaidOutDisplayOf(TorvaDuct& run)
{
    run.m_lastLayout.Forget();
    return DisplayOf(run);
}

::testing::AssertionResult SameDisplay(const Display& kept, const Display& laidOut)
{
    if (kept.drawing != laidOut.drawing)
        return ::testing::AssertionFailure() << "drawn\n" << kept.drawing << "laid out\n" << laidOut.drawing;
    if (kept.derived != laidOut.derived)
        return ::testing::AssertionFailure() << "kept\n" << kept.derived << "\nlaid out\n" << laidOut.derived;
    if (kept.record != laidOut.record)
        return ::testing::AssertionFailure() << "the records differ";
    if (kept.listed != laidOut.listed)
        return ::testing::AssertionFailure() << "listed\n" << kept.listed << "laid out\n" << laidOut.listed;
    return ::testing::AssertionSuccess();
}

// L = 10, W = 4, minimum throat 1, maximum 5, aimed at (40, 30).
std::unique_ptr<TorvaDuct> ShapeRun(Adesk::Int32 iRunType, Adesk::Int32 iElbowType)
{
    auto pRun = NewRun(iRunType, 10.0, 4.0, AcGePoint3d(40, 30, 0));
    pRun->m_dMinThroat = 1.0;
    pRun->m_dMaxThroat = 5.0;
    pRun->m_iElbowType = iElbowType;
    return pRun;
}

struct Shape {
    const char* what;
    std::function<std::unique_ptr<TorvaDuct>()> make;
};

const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = {
        {"straight", [] { return ShapeRun(0, 0); }},
        {"straight, partial sections off",
         [] {
             auto p = ShapeRun(0, 0);
             p->m_bPartialSection = false;
             return p;
         }},
        {"one turn, mitered", [] { return ShapeRun(1, 0); }},
        {"one turn, radius elbow, partial sections off",
         [] {
             auto p = ShapeRun(1, 1);
             p->m_bPartialSection = false;
             return p;
         }},
        {"one turn at 1 radian with a rise near the corner",
         [] {
             auto p = ShapeRun(1, 0);
             p->m_ptCursor = AcGePoint3d(40, 2, 0);
             p->m_dTurnAngle = 1.0;
             p->m_dRise = 10.0;
             return p;
         }},
        {"one turn, both legs fixed",
         [] {
             auto p = ShapeRun(1, 1);
             p->m_bFixLeg1 = true;
             p->m_dFixedLeg1 = 25.0;
             p->m_bFixLeg2 = true;
             p->m_dFixedLeg2 = 18.0;
             return p;
         }},
        {"two turns, mitered", [] { return ShapeRun(2, 0); }},
        {"two turns at 1 radian, radius elbows",
         [] {
             auto p = ShapeRun(2, 1);
             p->m_dTurnAngle = 1.0;
             return p;
         }},
        // Its throats settle only on the second layout.
        {"two turns, start elbow skipped",
         [] {
             auto p = ShapeRun(2, 1);
             p->m_bSkipStartElbow = true;
             return p;
         }},
        // Laid out once, and then routed: the layout brings the count below 100.
        {"a path with a count of 100",
         [] {
             auto p = ShapeRun(0, 0);
             p->m_iSections = 100;
             p->m_aptPath.append(AcGePoint3d(0, 0, 0));
             p->m_aptPath.append(AcGePoint3d(5, 5, 0));
             return p;
         }},
        // Never routed: its count stays at the cap, and the path is drawn after the layout.
        {"250 sections and a path",
         [] {
             auto p = NewRun(0, 1.0, 4.0, AcGePoint3d(250, 3, 0));
             p->m_aptPath.append(AcGePoint3d(0, 0, 0));
             p->m_aptPath.append(AcGePoint3d(250, 0, 0));
             return p;
         }},
        {"no defined layout",
         [] {
             auto p = ShapeRun(1, 0);
             p->m_dDuctLength = 0.0;
             return p;
         }},
    };
    return shapes;
}

// A change to a run; a copy answers the run that is shown afterwards, the others null.
struct Change {
    const char* what;
    std::function<std::unique_ptr<TorvaDuct>(TorvaDuct& run, const std::vector<Adesk::UInt8>& firstRecord)> apply;
};

template <class F>
Change Setting(const char* what, F set)
{
    return {what, [set](TorvaDuct& run, const std::vector<Adesk::UInt8>&) {
                set(run);
                return std::unique_ptr<TorvaDuct>();
            }};
}

Acad::ErrorStatus ReadRecord(TorvaDuct& run, const std::vector<Adesk::UInt8>& bytes)
{
    HostMemoryFiler filer;
    filer.setBuffer(bytes);
    return run.dwgInFields(&filer);
}

const std::vector<Change>& Changes()
{
    static const std::vector<Change> changes = {
        Setting("nothing", [](TorvaDuct&) {}),
        Setting("the picked point", [](TorvaDuct& r) { r.m_ptCursor = AcGePoint3d(57, 41, 0); }),
        Setting("the picked point by a hair", [](TorvaDuct& r) { r.m_ptCursor.x += 1e-12; }),
        Setting("the start", [](TorvaDuct& r) { r.m_ptStart = AcGePoint3d(-3, 1, 0); }),
        Setting("the direction", [](TorvaDuct& r) { r.m_vecDirection = AcGeVector3d(0.6, -0.8, 0); }),
        Setting("the section length", [](TorvaDuct& r) { r.m_dDuctLength = 7.0; }),
        Setting("the width", [](TorvaDuct& r) { r.m_dDuctWidth = 6.0; }),
        Setting("partial sections", [](TorvaDuct& r) { r.m_bPartialSection = !r.m_bPartialSection; }),
        Setting("the run type", [](TorvaDuct& r) { r.m_iRunType = (r.m_iRunType + 1) % 3; }),
        Setting("the turn angle", [](TorvaDuct& r) { r.m_dTurnAngle = 1.2; }),
        Setting("the minimum throat", [](TorvaDuct& r) { r.m_dMinThroat = 0.5; }),
        Setting("the maximum throat", [](TorvaDuct& r) { r.m_dMaxThroat = 2.0; }),
        Setting("the rise", [](TorvaDuct& r) { r.m_dRise = 3.0; }),
        Setting("a fixed first leg",
                [](TorvaDuct& r) {
                    r.m_bFixLeg1 = true;
                    r.m_dFixedLeg1 = 33.0;
                }),
        Setting("the elbow type (as the design application's settings give it)",
                [](TorvaDuct& r) { r.m_iElbowType = 1 - r.m_iElbowType; }),
        Setting("the start elbow switch", [](TorvaDuct& r) { r.m_bSkipStartElbow = !r.m_bSkipStartElbow; }),
        Setting("a path point", [](TorvaDuct& r) { r.m_aptPath.append(AcGePoint3d(9, 9, 0)); }),
        Setting("the end point", [](TorvaDuct& r) { r.m_ptEnd = AcGePoint3d(1, 2, 3); }),
        Setting("the corner", [](TorvaDuct& r) { r.m_ptCorner = AcGePoint3d(1, 2, 3); }),
        Setting("a section count added", [](TorvaDuct& r) { r.m_aiSections.append(2); }),
        Setting("the first-leg count", [](TorvaDuct& r) { r.m_iSections = 100; }),
        Setting("the start throats emptied", [](TorvaDuct& r) { r.m_adThroatIn.removeAll(); }),
        Setting("a throat in",
                [](TorvaDuct& r) {
                    if (!r.m_adThroatIn.isEmpty())
                        r.m_adThroatIn[0] = 0.25;
                }),
        Setting("a throat out",
                [](TorvaDuct& r) {
                    if (!r.m_adThroatOut.isEmpty())
                        r.m_adThroatOut[0] = 0.25;
                }),
        Setting("a section count changed",
                [](TorvaDuct& r) {
                    if (!r.m_aiSections.isEmpty())
                        r.m_aiSections[0] = 1;
                }),
        Setting("the corner gap", [](TorvaDuct& r) { r.m_dCornerGap = 123.0; }),
        Setting("the tangent length", [](TorvaDuct& r) { r.m_dTangentLen = 123.0; }),
        Setting("the last throat in", [](TorvaDuct& r) { r.m_dThroatIn = 123.0; }),
        Setting("the last throat out", [](TorvaDuct& r) { r.m_dThroatOut = 123.0; }),
        Setting("the second leg's count", [](TorvaDuct& r) { r.m_iSections2 = 123; }),
        Setting("the turn count", [](TorvaDuct& r) { r.m_iTurnCount = 123; }),
        Setting("the fixed first leg switched on alone", [](TorvaDuct& r) { r.m_bFixLeg1 = true; }),
        Setting("a fixed second leg", [](TorvaDuct& r) {
            r.m_bFixLeg2 = true;
            r.m_dFixedLeg2 = 14.0;
        }),
        Setting("the fixed second leg's length", [](TorvaDuct& r) { r.m_dFixedLeg2 = 11.0; }),
        Setting("the fixed second leg switched off", [](TorvaDuct& r) { r.m_bFixLeg2 = false; }),
        Setting("the path moved",
                [](TorvaDuct& r) {
                    for (int i = 0; i < r.m_aptPath.length(); ++i)
                        r.m_aptPath[i].y += 1.0;
                }),
        Setting("an elbow point", [](TorvaDuct& r) { r.m_ptElbow[0] = AcGePoint3d(-5, -5, 0); }),
        Setting("the total length", [](TorvaDuct& r) { r.m_dTotalLength = -0.0; }),
        Setting("the leg count", [](TorvaDuct& r) { r.m_iLegCount = 0; }),
        Setting("outlines laid out from outside",
                [](TorvaDuct& r) { r.layoutSections(0, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0), 0); }),
        Setting("a rotation",
                [](TorvaDuct& r) {
                    EXPECT_EQ(r.transformBy(AcGeMatrix3d::rotation(0.5, AcGeVector3d(0, 0, 1), AcGePoint3d(3, 4, 0))),
                              Acad::eOk);
                }),
        Setting("a mirror",
                [](TorvaDuct& r) {
                    AcGeMatrix3d mirror;
                    mirror.setToMirroring(AcGePoint3d(3, 0, 0), AcGeVector3d(1, 1, 0));
                    EXPECT_EQ(r.transformBy(mirror), Acad::eOk);
                }),
        Setting("the identity transform", [](TorvaDuct& r) { EXPECT_EQ(r.transformBy(AcGeMatrix3d()), Acad::eOk); }),
        Setting("a grip move",
                [](TorvaDuct& r) {
                    AcDbIntArray indices;
                    indices.append(2);
                    EXPECT_EQ(r.moveGripPointsAt(indices, AcGeVector3d(2, -1, 0)), Acad::eOk);
                }),
        Setting("a grip-data move (not offered)",
                [](TorvaDuct& r) {
                    EXPECT_EQ(r.moveGripPointsAt(AcDbVoidPtrArray(), AcGeVector3d(2, -1, 0), 0),
                              Acad::eNotImplementedYet);
                }),
        Setting("a stretch move",
                [](TorvaDuct& r) {
                    AcDbIntArray indices;
                    indices.append(0);
                    EXPECT_EQ(r.moveStretchPointsAt(indices, AcGeVector3d(0, 5, 0)), Acad::eOk);
                }),
        Setting("an explode (the host's: nothing)",
                [](TorvaDuct& r) {
                    AcDbVoidPtrArray pieces;
                    EXPECT_EQ(r.explode(pieces), Acad::eNotApplicable);
                }),
        Setting("another run's record read",
                [](TorvaDuct& r) {
                    auto pOther = ShapeRun(2, 0);
                    pOther->m_ptCursor = AcGePoint3d(25, -12, 0);
                    (void)DrawingOf(*pOther);
                    EXPECT_EQ(ReadRecord(r, RecordOf(*pOther)), Acad::eOk);
                }),
        Setting("its own record read back", [](TorvaDuct& r) { EXPECT_EQ(ReadRecord(r, RecordOf(r)), Acad::eOk); }),
        {"the record it was made with read again (an undo)",
         [](TorvaDuct& r, const std::vector<Adesk::UInt8>& firstRecord) {
             EXPECT_EQ(ReadRecord(r, firstRecord), Acad::eOk);
             return std::unique_ptr<TorvaDuct>();
         }},
        {"a copy",
         [](TorvaDuct& r, const std::vector<Adesk::UInt8>&) {
             std::unique_ptr<TorvaDuct> pCopy(TorvaDuct::cast(r.clone()));
             EXPECT_NE(pCopy, nullptr);
             return pCopy;
         }},
        {"a moved copy",
         [](TorvaDuct& r, const std::vector<Adesk::UInt8>&) {
             AcDbEntity* pCopy = nullptr;
             EXPECT_EQ(r.getTransformedCopy(AcGeMatrix3d::translation(AcGeVector3d(4, 4, 0)), pCopy), Acad::eOk);
             return std::unique_ptr<TorvaDuct>(TorvaDuct::cast(pCopy));
         }},
        Setting("the host's vector tolerance", [](TorvaDuct&) { AcGeContext::gTol.setEqualVector(1.5); }),
    };
    return changes;
}

class DuctRunLastLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        TorvaDuct::rxInit();
        acrxBuildClassHierarchy();
    }
    void TearDown() override { AcGeContext::gTol = m_tolerance; }

private:
    AcGeTol m_tolerance = AcGeContext::gTol;
};

TEST_F(DuctRunLastLayout, AfterEveryChangeARunShowsWhatItsLayoutShows)
{
    for (const Shape& shape : Shapes()) {
        for (const Change& change : Changes()) {
            SCOPED_TRACE(std::string(shape.what) + ", then " + change.what);
            AcGeContext::gTol = AcGeTol();
            std::unique_ptr<TorvaDuct> pKept = shape.make();
            std::unique_ptr<TorvaDuct> pLaidOut = shape.make();
            const std::vector<Adesk::UInt8> firstRecord = RecordOf(*pKept);
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(SameDisplay(DisplayOf(*pKept), LaidOutDisplayOf(*pLaidOut))) << "display " << i;

            std::unique_ptr<TorvaDuct> pKeptCopy = change.apply(*pKept, firstRecord);
            std::unique_ptr<TorvaDuct> pLaidOutCopy = change.apply(*pLaidOut, firstRecord);
            TorvaDuct& kept = pKeptCopy != nullptr ? *pKeptCopy : *pKept;
            TorvaDuct& laidOut = pLaidOutCopy != nullptr ? *pLaidOutCopy : *pLaidOut;
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(SameDisplay(DisplayOf(kept), LaidOutDisplayOf(laidOut))) << "display " << i << " after";
        }
    }
}

TEST_F(DuctRunLastLayout, ValuesSetBackToWhatALayoutStartedFromAreLaidOutAgain)
{
    // The first layout of a straight run writes its count, end and length; set back to their
    // start values, the run holds what that layout found, which it did not leave.
    std::unique_ptr<TorvaDuct> pKept = ShapeRun(0, 0);
    std::unique_ptr<TorvaDuct> pLaidOut = ShapeRun(0, 0);
    ASSERT_TRUE(SameDisplay(DisplayOf(*pKept), LaidOutDisplayOf(*pLaidOut)));
    for (TorvaDuct* pRun : {pKept.get(), pLaidOut.get()}) {
        pRun->m_iSections = 0;
        pRun->m_ptEnd = AcGePoint3d(0, 0, 0);
        pRun->m_dTotalLength = 0.0;
    }
    EXPECT_TRUE(SameDisplay(DisplayOf(*pKept), LaidOutDisplayOf(*pLaidOut)));
}

TEST_F(DuctRunLastLayout, AnUnchangedRunLaysNothingOutAgain)
{
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.what);
        std::unique_ptr<TorvaDuct> pRun = shape.make();
        // The values settle within two layouts; from then on the last one is drawn again.
        (void)DrawingOf(*pRun);
        (void)DrawingOf(*pRun);
        (void)DrawingOf(*pRun);
        const unsigned long long uLaidOut = pRun->m_ptSection.Generation();
        const std::vector<HostPrimitive> drawn = DrawingOf(*pRun);
        EXPECT_EQ(pRun->m_ptSection.Generation(), uLaidOut);
        EXPECT_EQ(ExactDrawing(DrawingOf(*pRun)), ExactDrawing(drawn));
        EXPECT_EQ(pRun->m_ptSection.Generation(), uLaidOut);
    }
    // A changed one lays out again.
    std::unique_ptr<TorvaDuct> pRun = ShapeRun(1, 1);
    (void)DrawingOf(*pRun);
    (void)DrawingOf(*pRun);
    const unsigned long long uLaidOut = pRun->m_ptSection.Generation();
    pRun->m_ptCursor.y += 1.0;
    (void)DrawingOf(*pRun);
    EXPECT_GT(pRun->m_ptSection.Generation(), uLaidOut);
}

} // namespace
