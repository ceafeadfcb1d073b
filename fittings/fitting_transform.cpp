// Transforms of the fitting base: the placement block follows move, rotate, mirror and scale.
#include "fittings/fitting_transform.h"

#include "fittings/fitframe.h"
#include "fittings/fitting.h"

// Carries a placement block through a host transform. FitTransform captures the matrix, its scale
// and whether it is uniform. SAFitting::transformBy asks for write access, checks IsApplicable,
// then lets Frame update m_frame before the host base class runs.
FitTransform::FitTransform(const AcGeMatrix3d& xform)
    : m_xform(xform), m_dScale(xform.scale()), m_bUniform(xform.isUniScaledOrtho())
{
}

void FitTransform::Point(CVector& pt) const
{
    AcGePoint3d ptMoved(pt.x, pt.y, pt.z);
    ptMoved.transformBy(m_xform);
    pt = CVector(ptMoved.x, ptMoved.y, ptMoved.z);
}

void FitTransform::Direction(CVector& vec) const
{
    AcGeVector3d vecTurned(vec.x, vec.y, vec.z);
    vecTurned.transformBy(m_xform);
    // Takes the scale back out: under a scale of 2 a unit axis becomes 2 long and returns to 1.
    if (m_dScale > 0.0)
        vecTurned /= m_dScale;
    vec = CVector(vecTurned.x, vecTurned.y, vecTurned.z);
}

void FitTransform::Frame(FitFrame& frame) const
{
    Point(frame.pos);
    Direction(frame.widthAxis);
    Direction(frame.dir);
    Direction(frame.depthAxis);
    Direction(frame.normal);
    Size(frame.width);
    Size(frame.depth);
    Size(frame.length);
}

Acad::ErrorStatus SAFitting::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    const FitTransform move(xform);
    if (!move.IsApplicable())
        return Acad::eInvalidInput;
    move.Frame(m_frame);
    return AcDbEntity::transformBy(xform);
}
