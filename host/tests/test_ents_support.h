// Helpers shared by the host entity tests: recording an entity's drawing, comparing points,
// matching point sets and common transforms.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "db/dbents.h"
#include "gi/girecord.h"
#include "near_points.h"

namespace entstest {

// Gives the entity tests a common way to query an entity and to compare what it returns. Queries
// for grips, snaps and drawn primitives check the status where there is one and hand back plain
// vectors. The comparisons work within a tolerance and return an AssertionResult, so a failure
// shows the coordinates concerned. The transforms at the end are applied both to entities and to
// plain points, which lets a test compare the two results.
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1.0e-9;

inline std::vector<HostPrimitive> record(AcDbEntity& ent)
{
    HostRecordingDraw draw;
    ent.worldDraw(&draw);
    return draw.takePrimitives();
}

inline std::vector<AcGePoint3d> toVector(const AcGePoint3dArray& a)
{
    return std::vector<AcGePoint3d>(a.begin(), a.end());
}

// Equal as multisets of points within the tolerance.
inline ::testing::AssertionResult samePointSet(std::vector<AcGePoint3d> a, std::vector<AcGePoint3d> b,
                                               double tol = 1.0e-8)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " points against " << b.size();
    for (const AcGePoint3d& p : a) {
        bool found = false;
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (ducttest::isNear(p, *it, tol)) {
                b.erase(it);
                found = true;
                break;
            }
        }
        if (!found)
            return ::testing::AssertionFailure() << "no match for (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    return ::testing::AssertionSuccess();
}

inline std::vector<AcGePoint3d> grips(const AcDbEntity& ent)
{
    AcGePoint3dArray pts;
    AcDbIntArray modes, ids;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
    // failure the points gathered so far are still returned.
    EXPECT_EQ(ent.getGripPoints(pts, modes, ids), Acad::eOk);
    return toVector(pts);
}

inline std::vector<AcGePoint3d> snaps(const AcDbEntity& ent, AcDb::OsnapMode mode)
{
    AcGePoint3dArray pts;
    AcDbIntArray ids;
    // The pick point, last point and view are defaults, so this helper suits modes whose result
    // does not depend on the cursor.
    EXPECT_EQ(ent.getOsnapPoints(mode, Adesk::GsMarker(0), AcGePoint3d(), AcGePoint3d(), AcGeMatrix3d(), pts, ids),
              Acad::eOk);
    return toVector(pts);
}

struct NamedTransform {
    const char* name;
    AcGeMatrix3d xform;
};

// Move, rotate about a point and the z axis, scale about a point, mirror in the plane x = 5.
inline std::vector<NamedTransform> similarityTransforms()
{
    // Two worked results: the rotation takes (2, 1, 0) to (1, 2, 0), and the mirror replaces x by
    // 10 - x, so (4, 2, 0) goes to (6, 2, 0).
    return {
        {"move", AcGeMatrix3d::translation(AcGeVector3d(3.0, -4.0, 2.0))},
        {"rotate", AcGeMatrix3d::rotation(kPi / 2.0, AcGeVector3d(0.0, 0.0, 1.0), AcGePoint3d(1.0, 1.0, 0.0))},
        {"scale", AcGeMatrix3d::scaling(2.5, AcGePoint3d(1.0, 2.0, 0.0))},
        {"mirror", AcGeMatrix3d().setToMirroring(AcGePoint3d(5.0, 0.0, 0.0), AcGeVector3d(1.0, 0.0, 0.0))},
    };
}

// Stretches x by 2 only.
inline AcGeMatrix3d nonUniformScale()
{
    // A default matrix is the identity, so changing this one entry takes (3, 1, 0) to (6, 1, 0).
    AcGeMatrix3d m;
    m.entry[0][0] = 2.0;
    return m;
}

inline std::vector<AcGePoint3d> transformed(const std::vector<AcGePoint3d>& pts, const AcGeMatrix3d& m)
{
    std::vector<AcGePoint3d> out;
    for (const AcGePoint3d& p : pts)
        out.push_back(m * p);
    return out;
}

} // namespace entstest
