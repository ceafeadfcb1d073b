// AcDbCurve: the defaults of the curve queries, in terms of a curve's parameter range.
#include "db/dbents.h"

// Supplies fallback answers for curves: the basic queries report eNotApplicable or false, while
// end points and samples are built on the parameter queries. A derived curve that provides its
// start parameter, end parameter and point-at-parameter therefore gets the other point queries
// from here.
ACRX_DEFINE_MEMBERS_HOST(AcDbCurve)

AcDbCurve::AcDbCurve() = default;
AcDbCurve::~AcDbCurve() = default;

Adesk::Boolean AcDbCurve::isClosed() const { return Adesk::kFalse; }

Adesk::Boolean AcDbCurve::isPlanar() const { return Adesk::kFalse; }

Acad::ErrorStatus AcDbCurve::getPlane(AcGePoint3d& /*origin*/, AcGeVector3d& /*normal*/) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getStartParam(double& /*param*/) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getEndParam(double& /*param*/) const { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbCurve::getPointAtParam(double /*param*/, AcGePoint3d& /*point*/) const
{
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const
{
    double param = 0.0;
    Acad::ErrorStatus es = getStartParam(param);
    return es != Acad::eOk ? es : getPointAtParam(param, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const
{
    double param = 0.0;
    Acad::ErrorStatus es = getEndParam(param);
    return es != Acad::eOk ? es : getPointAtParam(param, point);
}

// Evenly spaced in the parameter, both ends included.
Acad::ErrorStatus AcDbCurve::getSamplePoints(int numSample, AcGePoint3dArray& points) const
{
    // At least two samples are needed, since the spacing divides by numSample - 1.
    if (numSample < 2 || numSample > kMaxSamplePoints)
        return Acad::eInvalidInput;
    double start = 0.0;
    double end = 0.0;
    Acad::ErrorStatus es = getStartParam(start);
    if (es == Acad::eOk)
        es = getEndParam(end);
    if (es != Acad::eOk)
        return es;
    // Collected apart from the caller's array, so a failure part way adds nothing to it.
    AcGePoint3dArray result(numSample);
    for (int i = 0; i < numSample; ++i) {
        // Five samples over 0 to 2 pi fall at 0, pi/2, pi, 3 pi/2 and 2 pi. The last uses end
        // itself, so rounding cannot push it outside the range.
        const double param = i == numSample - 1 ? end : start + (end - start) * i / (numSample - 1);
        AcGePoint3d pt;
        es = getPointAtParam(param, pt);
        if (es != Acad::eOk)
            return es;
        result.append(pt);
    }
    points.append(result);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getSpline(AcDbSpline*& spline) const
{
    // Cleared so the caller is not left with a stale pointer.
    spline = nullptr;
    return Acad::eNotApplicable;
}
