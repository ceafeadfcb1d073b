// Lightweight polylines that the solid construction operations build as paths and profiles.
#pragma once
#include <memory>
#include "db/dbents.h"

// A new polyline (not in the database) through the points in order, bulge 0, default widths.
std::unique_ptr<AcDbPolyline> NewPolyline(const AcGePoint2d* pPoints, int iCount, bool bClosed);
// A closed triangle profile appended to model space; its id goes to `idProfile`.
Acad::ErrorStatus AddTriangleProfile(const AcGePoint2d& pt1, const AcGePoint2d& pt2, const AcGePoint2d& pt3,
                                     AcDbObjectId& idProfile);
