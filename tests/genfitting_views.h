// Test helper: what an entity (a generic fitting, mostly) shows the user — its drawing on the
// recording drawer, its grip points and its snap points — and the ends of recorded arcs.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "db/dbdatabase.h"
#include "fittings/genfitting.h"
#include "gi/giprimgeom.h"

inline std::vector<HostPrimitive> DrawingOf(AcDbEntity& fitting, bool* pbVanesRan = nullptr)
{
    HostRecordingDraw draw(acdbHostApplicationServices()->workingDatabase());
    const bool bVanesRan = fitting.worldDraw(&draw);
    if (pbVanesRan != nullptr)
        *pbVanesRan = bVanesRan;
    return draw.takePrimitives();
}

inline std::vector<HostPrimitive> PrimitivesOfKind(const std::vector<HostPrimitive>& prims, HostPrimitive::Kind kind)
{
    std::vector<HostPrimitive> chosen;
    for (const HostPrimitive& prim : prims)
        if (prim.kind == kind)
            chosen.push_back(prim);
    return chosen;
}

// Only the points are returned; modes and ids are dropped. A failing status is recorded as a test
// failure, and whatever points were collected still come back.
inline std::vector<AcGePoint3d> GripsOf(const AcDbEntity& fitting)
{
    AcGePoint3dArray points;
    AcDbIntArray modes;
    AcDbIntArray ids;
    EXPECT_EQ(fitting.getGripPoints(points, modes, ids), Acad::eOk);
    return std::vector<AcGePoint3d>(points.begin(), points.end());
}

// Asks with marker 0, fixed pick and last points and a default view matrix. In a mode that depends
// on the pick point, the result belongs to (1, 2, 3).
inline std::vector<AcGePoint3d> SnapsOf(const AcDbEntity& fitting, AcDb::OsnapMode mode)
{
    AcGePoint3dArray points;
    AcDbIntArray ids;
    EXPECT_EQ(fitting.getOsnapPoints(mode, 0, AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), AcGeMatrix3d(), points, ids),
              Acad::eOk);
    return std::vector<AcGePoint3d>(points.begin(), points.end());
}

// A recorded arc as the three points it was drawn through: start, middle of the sweep, end.
struct ArcPoints {
    AcGePoint3d start;
    // Start and end alone do not tell which way round the arc runs; this point does.
    AcGePoint3d middle;
    AcGePoint3d end;
};

inline ArcPoints ArcPointsOf(const HostPrimitive& arc)
{
    const HostArcFrame frame = hostArcFrame(arc);
    return {hostArcPoint(arc, frame, 0.0), hostArcPoint(arc, frame, arc.sweep / 2.0),
            hostArcPoint(arc, frame, arc.sweep)};
}

// Order matters: points are compared index by index, within 1e-9 to allow for rounding. The sizes
// are asserted first, so the loop stays inside both lists.
inline void ExpectSamePoints(const std::vector<AcGePoint3d>& actual, const std::vector<AcGePoint3d>& expected,
                             const char* pszWhat)
{
    ASSERT_EQ(actual.size(), expected.size()) << pszWhat;
    AcGeTol tol;
    tol.setEqualPoint(1e-9);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[i].isEqualTo(expected[i], tol))
            << pszWhat << " " << i << ": (" << actual[i].x << ", " << actual[i].y << ", " << actual[i].z
            << ") expected (" << expected[i].x << ", " << expected[i].y << ", " << expected[i].z << ")";
}

// The snap points of all four forms, which must agree.
inline std::vector<AcGePoint3d> SnapsOfEveryForm(const AcDbEntity& entity, AcDb::OsnapMode mode)
{
    const AcGePoint3d ptPick(1, 2, 3);
    const AcGePoint3d ptLast(-1, 0, 4);
    const AcGeMatrix3d viewXform = AcGeMatrix3d::rotation(0.3, AcGeVector3d(0, 0, 1));
    const AcGeMatrix3d insertion = AcGeMatrix3d::translation(AcGeVector3d(100, 0, 0));
    // Each form fills its own array, so results do not pile up; `ids` is shared by the four calls
    // and not checked.
    AcGePoint3dArray forms[4];
    AcDbIntArray ids;
    EXPECT_EQ(entity.getOsnapPoints(mode, 7, ptPick, ptLast, viewXform, forms[0], ids), Acad::eOk);
    // The insertion moves by 100 in x, yet the points must equal those of the form without it.
    EXPECT_EQ(entity.getOsnapPoints(mode, 7, ptPick, ptLast, viewXform, forms[1], ids, insertion), Acad::eOk);
    // The typed marker selects the other pair of overloads; the plain 7 above is an int.
    EXPECT_EQ(entity.getOsnapPoints(mode, Adesk::GsMarker(7), ptPick, ptLast, viewXform, forms[2], ids), Acad::eOk);
    EXPECT_EQ(entity.getOsnapPoints(mode, Adesk::GsMarker(7), ptPick, ptLast, viewXform, forms[3], ids, insertion),
              Acad::eOk);
    const std::vector<AcGePoint3d> first(forms[0].begin(), forms[0].end());
    // In a failure message the number after "form" is the index of the point.
    for (int i = 1; i < 4; ++i)
        ExpectSamePoints(std::vector<AcGePoint3d>(forms[i].begin(), forms[i].end()), first, "form");
    return first;
}
