// Test helper: what a generic fitting shows the user — its drawing on the recording drawer,
// its grip points and its snap points — and the ends of recorded arcs.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "db/dbdatabase.h"
#include "fittings/genfitting.h"
#include "gi/giprimgeom.h"

inline std::vector<AcGiPrimitive> DrawingOf(SAGenFitting& fitting, bool* pbVanesRan = nullptr)
{
    AcGiRecordingDraw draw(acdbHostApplicationServices()->workingDatabase());
    const bool bVanesRan = fitting.worldDraw(&draw);
    if (pbVanesRan != nullptr)
        *pbVanesRan = bVanesRan;
    return draw.takePrimitives();
}

inline std::vector<AcGiPrimitive> PrimitivesOfKind(const std::vector<AcGiPrimitive>& prims,
                                                   AcGiPrimitive::Kind kind)
{
    std::vector<AcGiPrimitive> chosen;
    for (const AcGiPrimitive& prim : prims)
        if (prim.kind == kind)
            chosen.push_back(prim);
    return chosen;
}

inline std::vector<AcGePoint3d> GripsOf(const SAGenFitting& fitting)
{
    AcGePoint3dArray points;
    AcDbIntArray modes;
    AcDbIntArray ids;
    EXPECT_EQ(fitting.getGripPoints(points, modes, ids), Acad::eOk);
    return std::vector<AcGePoint3d>(points.begin(), points.end());
}

inline std::vector<AcGePoint3d> SnapsOf(const SAGenFitting& fitting, AcDb::OsnapMode mode)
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
    AcGePoint3d middle;
    AcGePoint3d end;
};

inline ArcPoints ArcPointsOf(const AcGiPrimitive& arc)
{
    const AcGiArcFrame frame = acgiArcFrame(arc);
    return {acgiArcPoint(arc, frame, 0.0), acgiArcPoint(arc, frame, arc.sweep / 2.0),
            acgiArcPoint(arc, frame, arc.sweep)};
}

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
