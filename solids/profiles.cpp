// Lightweight polylines that the solid construction operations build as paths and profiles.
#include "solids/profiles.h"

#include "solids/modelspace.h"

// Builds straight-segment polylines that the caller owns until AppendToModelSpace takes them over,
// as the triangle helper does at once; a count of zero gives a polyline without vertices.
std::unique_ptr<AcDbPolyline> NewPolyline(const AcGePoint2d* pPoints, int iCount, bool bClosed)
{
    auto pPolyline = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < iCount; ++i)
        pPolyline->addVertexAt(static_cast<unsigned int>(i), pPoints[i], 0.0, -1.0, -1.0);
    pPolyline->setClosed(bClosed);
    return pPolyline;
}

Acad::ErrorStatus AddTriangleProfile(const AcGePoint2d& pt1, const AcGePoint2d& pt2, const AcGePoint2d& pt3,
                                     AcDbObjectId& idProfile)
{
    const AcGePoint2d aptCorners[3] = {pt1, pt2, pt3};
    // Closing the polyline supplies the third side, so the first corner is not repeated.
    return AppendToModelSpace(NewPolyline(aptCorners, 3, true), idProfile);
}
