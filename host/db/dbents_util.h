// Shared helpers of the host entity classes: object coordinate systems, transform checks,
// angle normalisation and the list() line formats.
#pragma once
#include "db/dbents.h"

namespace dbents {

// The x and y axes of the object coordinate system of a normal (the arbitrary-axis rule).
void ocsAxes(const AcGeVector3d& normal, AcGeVector3d& xAxis, AcGeVector3d& yAxis);
// Matrix from object coordinates to world coordinates for the normal.
AcGeMatrix3d ocsToWorld(const AcGeVector3d& normal);
AcGeMatrix3d worldToOcs(const AcGeVector3d& normal);

// A unit normal from a vector; false when the vector has no direction.
bool unitNormal(const AcGeVector3d& v, AcGeVector3d& unit);
// A normal read from a record: kept exactly when already of unit length (so that records
// round-trip bit for bit), else made unit; false when it has no direction.
bool filedNormal(const AcGeVector3d& v, AcGeVector3d& unit);

// True when the transform maps the plane with the given normal onto a plane as a similarity
// (circles stay circles); `scale` receives the in-plane scale factor.
bool isPlanarSimilarity(const AcGeMatrix3d& xform, const AcGeVector3d& normal, double& scale);
// True when the linear part of the transform reverses orientation.
bool isReflection(const AcGeMatrix3d& xform);

// Angle in [0, 2 pi).
double normalizeAngle(double angle);
// Angle of a vector in the object coordinate system of a normal.
double ocsAngle(const AcGeVector3d& v, const AcGeVector3d& normal);

// list() lines: a label right-aligned in 22 columns, then the values (distances in the
// current units, nine columns wide).
void listPoint(const ACHAR* label, const AcGePoint3d& pt);
void listVector(const ACHAR* label, const AcGeVector3d& v);
void listDistance(const ACHAR* label, double value);
void listAngle(const ACHAR* label, double radians);
void listValue(const ACHAR* label, const ACHAR* text);
void listNumber(const ACHAR* label, double value);

} // namespace dbents
