// AcDbSpline: a smooth curve through fit points (a centripetal Catmull-Rom spline, end tangents
// honoured when given).
#include "db/dbents.h"
#include "db/dbents_util.h"
#include "db/dbimpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Draws and measures a smooth curve through the stored fit points. worldDraw, getEndParam,
// getPointAtParam and getSamplePoints each have buildSpans derive the spans afresh from the fit
// points and end tangents, and evaluate turns a parameter into a point on them. Nothing derived is
// kept in the object, so setFitData, dwgInFields and transformBy change the curve just by
// replacing fields. The order and fit tolerance are validated, filed and listed, but buildSpans
// takes neither, so they do not shape the curve.
ACRX_DEFINE_MEMBERS_HOST(AcDbSpline)

namespace {

// Also the divisor that turns a vertex index into a parameter: vertex 20 lies at 20 / 16 = 1.25, a
// quarter of the way into span 1.
constexpr int kSamplesPerSpan = 16;

// The curve as cubic Hermite spans between distinct consecutive fit points. Span i runs over
// parameter [i, i + 1] from point i to point i + 1; tangents are derivatives by the knot.
struct HermiteSpans {
    // Neighbours differ under isEqualTo, so no span has zero length and the divisions by knot
    // length hold.
    std::vector<AcGePoint3d> pts;
    // One for each entry of pts, even when there are too few points for a span.
    std::vector<AcGeVector3d> tangents;
};

// Works in a fixed order: repeated points are dropped, knot lengths taken, interior tangents set,
// then the two ends, because a natural end is computed from its interior neighbour. With fewer
// than two distinct points it returns early without any span.
HermiteSpans buildSpans(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                        const AcGeVector3d& endTangent)
{
    HermiteSpans s;
    // The comparison is with the last point kept. A, A, B, A becomes A, B, A: a later return to an
    // earlier point survives, which a closed curve depends on.
    for (const AcGePoint3d& p : fitPoints)
        if (s.pts.empty() || !s.pts.back().isEqualTo(p))
            s.pts.push_back(p);
    const std::size_t n = s.pts.size();
    s.tangents.assign(n, AcGeVector3d());
    if (n < 2)
        return s;
    // Centripetal knot spacing: the square root of the chord length.
    std::vector<double> dt(n - 1);
    // Chords of length 4 and 9 get knot lengths 2 and 3.
    for (std::size_t i = 0; i + 1 < n; ++i)
        dt[i] = std::sqrt(s.pts[i].distanceTo(s.pts[i + 1]));
    // The kept points are tested as well as the given ones, because the last fit point may have
    // been dropped as a near repeat of the one before it, and the kept end then need not meet the
    // start.
    const bool closed = n > 2 && fitPoints.first().isEqualTo(fitPoints.last()) && s.pts.front().isEqualTo(s.pts.back());
    // Tangent with respect to the knot at an interior point (the non-uniform Catmull-Rom form).
    auto knotTangent = [](const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, double d0, double d1) {
        // For points at 0, 4 and 13 on a line with knot lengths 2 and 3 this is 4/2 - 13/5 + 9/3 =
        // 2.4, between the two chord speeds 2 and 3 and nearer that of the shorter interval.
        return (p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1;
    };
    std::vector<AcGeVector3d> m(n);
    // The ends lack a neighbour on one side and are set below; with two points this loop does not
    // run.
    for (std::size_t i = 1; i + 1 < n; ++i)
        m[i] = knotTangent(s.pts[i - 1], s.pts[i], s.pts[i + 1], dt[i - 1], dt[i]);
    if (closed) {
        // The last point repeats the first, so the neighbour before the seam is point n - 2.
        // Sharing one tangent makes the curve pass the seam without a corner; the given end
        // tangents are not consulted here.
        m[0] = m[n - 1] = knotTangent(s.pts[n - 2], s.pts[0], s.pts[1], dt[n - 2], dt[0]);
    } else {
        // Given end tangents keep their direction at the chord's speed; otherwise the natural
        // end (no curvature at the end point).
        const AcGeVector3d chord0 = (s.pts[1] - s.pts[0]) / dt[0];
        // A chord of length 4 has knot length 2, so its speed is 2; a given tangent of whatever
        // length is rescaled to that.
        const AcGeVector3d chordN = (s.pts[n - 1] - s.pts[n - 2]) / dt[n - 2];
        AcGeVector3d unit;
        // unitNormal refuses a zero vector, which is how an absent tangent is stored, so that case
        // falls through to the natural end.
        if (dbents::unitNormal(startTangent, unit))
            m[0] = unit * chord0.length();
        else
            m[0] = n == 2 ? chord0 : (chord0 * 3.0 - m[1]) / 2.0;
        // The natural value solves 6 * chord - 4 * end - 2 * neighbour = 0, the second derivative
        // of the Hermite span at its end. With two points there is no interior tangent to use, so
        // the chord stands in, and two points without tangents give a straight line.
        if (dbents::unitNormal(endTangent, unit))
            m[n - 1] = unit * chordN.length();
        else
            m[n - 1] = n == 2 ? chordN : (chordN * 3.0 - m[n - 2]) / 2.0;
    }
    // Kept per unit of knot; evaluate() scales them by each span's knot length.
    s.tangents = m;
    return s;
}

// Clamps the parameter into the curve, so a value outside yields an end point; a caller that wants
// an error must test the range first, as getPointAtParam does.
AcGePoint3d evaluate(const HermiteSpans& s, double param)
{
    const std::size_t n = s.pts.size();
    if (n == 0)
        return AcGePoint3d::kOrigin;
    if (n == 1)
        return s.pts[0];
    const double clamped = std::min(static_cast<double>(n - 1), std::max(0.0, param));
    std::size_t i = static_cast<std::size_t>(std::floor(clamped));
    // The end parameter belongs to the last span at t = 1: with four points, parameter 3 gives i =
    // 2 and not a span starting at the last point.
    if (i >= n - 1)
        i = n - 2;
    const double t = clamped - static_cast<double>(i);
    // Must be the same knot length as in buildSpans. It converts a tangent per knot to one per
    // unit of t: speed 2 over knot length 2 becomes 4, the length of that chord.
    const double d = std::sqrt(s.pts[i].distanceTo(s.pts[i + 1]));
    const AcGeVector3d m0 = s.tangents[i] * d;
    const AcGeVector3d m1 = s.tangents[i + 1] * d;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Hermite weights. At t = 0.5 they are 0.5, 0.125, 0.5 and -0.125; h00 and h01 add up to 1, so
    // the result does not depend on where the origin lies.
    const double h00 = 2 * t3 - 3 * t2 + 1;
    const double h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2;
    const double h11 = t3 - t2;
    const AcGeVector3d p = s.pts[i].asVector() * h00 + m0 * h10 + s.pts[i + 1].asVector() * h01 + m1 * h11;
    return AcGePoint3d(p.x, p.y, p.z);
}

bool validOrder(int order) { return order >= 2 && order <= 26; }

} // namespace

AcDbSpline::AcDbSpline() = default;

// A constructor returns no status, so bad values are replaced where setFitData would refuse them:
// order 1 becomes 4, and a negative or NaN tolerance becomes 0.
AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance)
    : m_fitPoints(fitPoints), m_iOrder(validOrder(order) ? order : 4),
      m_dFitTol(std::isfinite(fitTolerance) && fitTolerance > 0.0 ? fitTolerance : 0.0)
{
}

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                       const AcGeVector3d& endTangent, int order, double fitTolerance)
    : AcDbSpline(fitPoints, order, fitTolerance)
{
    m_vecStartTangent = startTangent;
    m_vecEndTangent = endTangent;
}

AcDbSpline::~AcDbSpline() = default;

int AcDbSpline::numFitPoints() const
{
    assertReadEnabled();
    return m_fitPoints.length();
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const
{
    assertReadEnabled();
    // On a bad index the caller's point is left as it was.
    if (index < 0 || index >= m_fitPoints.length())
        return Acad::eInvalidIndex;
    point = m_fitPoints[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const
{
    assertReadEnabled();
    fitPoints = m_fitPoints;
    degree = m_iOrder - 1;
    fitTolerance = m_dFitTol;
    // True when at least one end has a tangent, so the caller must still test each vector; a zero
    // one means that end has none.
    tangentsExist = !m_vecStartTangent.isZeroLength() || !m_vecEndTangent.isZeroLength();
    startTangent = m_vecStartTangent;
    endTangent = m_vecEndTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent)
{
    // Tested before write access is asserted, so a refused call leaves the spline unchanged.
    // Degree 3 is stored as order 4.
    if (!validOrder(degree + 1) || !std::isfinite(fitTolerance) || fitTolerance < 0.0)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    m_fitPoints = fitPoints;
    m_iOrder = degree + 1;
    m_dFitTol = fitTolerance;
    m_vecStartTangent = startTangent;
    m_vecEndTangent = endTangent;
    return Acad::eOk;
}

int AcDbSpline::degree() const
{
    assertReadEnabled();
    return m_iOrder - 1;
}

double AcDbSpline::fitTolerance() const
{
    assertReadEnabled();
    return m_dFitTol;
}

// Record after the entity's common fields: order (int32), fit tolerance (double), start tangent
// (vector3d), end tangent (vector3d; a zero tangent is none), fit point count (uint32), then the
// fit points (point3d each).
Acad::ErrorStatus AcDbSpline::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
    if (es != Acad::eOk)
        return es;
    filer->writeInt32(m_iOrder);
    filer->writeDouble(m_dFitTol);
    filer->writeVector3d(m_vecStartTangent);
    filer->writeVector3d(m_vecEndTangent);
    filer->writeUInt32(static_cast<Adesk::UInt32>(m_fitPoints.length()));
    for (const AcGePoint3d& p : m_fitPoints)
        filer->writePoint3d(p);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSpline::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
    if (es != Acad::eOk)
        return es;
    // Read into locals and stored after the last check, so a failed read leaves the spline's own
    // fields as they were, though the base class has already read its part.
    Adesk::Int32 order = 0;
    double tol = 0.0;
    AcGeVector3d startTangent, endTangent;
    filer->readInt32(&order);
    filer->readDouble(&tol);
    filer->readVector3d(&startTangent);
    filer->readVector3d(&endTangent);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    Adesk::UInt32 count = 0;
    es = hostReadCount(filer, count, 1 + 24);
    if (es != Acad::eOk)
        return es;
    AcGePoint3dArray pts;
    // Stops at the first filer error, so a count larger than the data does not go on appending
    // points that were not read.
    for (Adesk::UInt32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
        AcGePoint3d p;
        filer->readPoint3d(&p);
        pts.append(p);
    }
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    // The limits of setFitData applied to the record; a record that breaks them is reported
    // through hostMarkDamaged.
    if (!validOrder(order) || !std::isfinite(tol) || tol < 0.0)
        return hostMarkDamaged(filer);
    m_iOrder = order;
    m_dFitTol = tol;
    m_vecStartTangent = startTangent;
    m_vecEndTangent = endTangent;
    m_fitPoints = pts;
    return Acad::eOk;
}

// Sixteen chords per span between fit points; the fit points are vertices of the drawing.
Adesk::Boolean AcDbSpline::worldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    if (mode == nullptr || m_fitPoints.isEmpty())
        return Adesk::kTrue;
    const HermiteSpans spans = buildSpans(m_fitPoints, m_vecStartTangent, m_vecEndTangent);
    std::vector<AcGePoint3d> pts;
    const std::size_t n = spans.pts.size();
    // Fit points that coincide leave no span, so the one point is drawn as a polyline of two equal
    // vertices.
    if (n == 1) {
        pts.assign(2, spans.pts[0]);
    } else {
        // Three distinct points make two spans, hence 32 chords and 33 vertices.
        const std::size_t total = (n - 1) * kSamplesPerSpan;
        pts.reserve(total + 1);
        // Vertices that fall on a fit point are copied from it rather than computed, so rounding
        // cannot move them.
        for (std::size_t k = 0; k <= total; ++k)
            pts.push_back(k % kSamplesPerSpan == 0 ? spans.pts[k / kSamplesPerSpan]
                                                   : evaluate(spans, static_cast<double>(k) / kSamplesPerSpan));
    }
    mode->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbSpline::getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& /*osnapModes*/,
                                            AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    // Repeated fit points appear here too, so a grip index can differ from the curve parameter,
    // which counts distinct neighbours.
    gripPoints.append(m_fitPoints);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::GsMarker /*gsSelectionMark*/,
                                             const AcGePoint3d& /*pickPoint*/, const AcGePoint3d& /*lastPoint*/,
                                             const AcGeMatrix3d& /*viewXform*/, AcGePoint3dArray& snapPoints,
                                             AcDbIntArray& /*geomIds*/) const
{
    assertReadEnabled();
    if (osnapMode == AcDb::kOsModeEnd && !m_fitPoints.isEmpty()) {
        snapPoints.append(m_fitPoints.first());
        // On a closed curve the last point is the first again, and adding it would offer the same
        // snap twice.
        if (!isClosed())
            snapPoints.append(m_fitPoints.last());
    }
    return Acad::eOk;
}

// Fit points as points, tangents as vectors.
Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform)
{
    assertWriteEnabled();
    AcGePoint3dArray pts;
    for (const AcGePoint3d& p : m_fitPoints)
        pts.append(xform * p);
    m_fitPoints = pts;
    // A zero tangent maps to zero, so an absent tangent stays absent. A change of length does no
    // harm, as buildSpans takes just the direction.
    m_vecStartTangent = xform * m_vecStartTangent;
    m_vecEndTangent = xform * m_vecEndTangent;
    return Acad::eOk;
}

void AcDbSpline::list() const
{
    assertReadEnabled();
    AcDbEntity::list();
    dbents::listNumber(u"Degree:", m_iOrder - 1);
    dbents::listValue(u"Properties:", isClosed() ? u"Planar, Closed" : u"Open");
    dbents::listNumber(u"Number of fit points:", m_fitPoints.length());
    for (const AcGePoint3d& p : m_fitPoints)
        dbents::listPoint(u"Fit Point", p);
    dbents::listDistance(u"Fit Tolerance:", m_dFitTol);
    if (!m_vecStartTangent.isZeroLength())
        dbents::listVector(u"Start Tangent", m_vecStartTangent);
    if (!m_vecEndTangent.isZeroLength())
        dbents::listVector(u"End Tangent", m_vecEndTangent);
}

Adesk::Boolean AcDbSpline::isClosed() const
{
    assertReadEnabled();
    // Two equal points do not count as closed; it takes at least three.
    return m_fitPoints.length() > 2 && m_fitPoints.first().isEqualTo(m_fitPoints.last());
}

// Fit point i (of the distinct consecutive ones) sits at parameter i.
Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const
{
    assertReadEnabled();
    if (m_fitPoints.isEmpty())
        return Acad::eDegenerateGeometry;
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const
{
    assertReadEnabled();
    if (m_fitPoints.isEmpty())
        return Acad::eDegenerateGeometry;
    const HermiteSpans spans = buildSpans(m_fitPoints, m_vecStartTangent, m_vecEndTangent);
    // A list that is not empty keeps at least one point, so the subtraction cannot wrap. A, A, B
    // ends at 1, and coinciding points end at 0.
    param = static_cast<double>(spans.pts.size() - 1);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const
{
    assertReadEnabled();
    if (m_fitPoints.isEmpty())
        return Acad::eDegenerateGeometry;
    const HermiteSpans spans = buildSpans(m_fitPoints, m_vecStartTangent, m_vecEndTangent);
    // The small slack admits a parameter that rounding pushed just past an end; evaluate then
    // clamps it onto the curve.
    if (!std::isfinite(param) || param < -1.0e-10 || param > static_cast<double>(spans.pts.size() - 1) + 1.0e-10)
        return Acad::eInvalidInput;
    point = evaluate(spans, param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getSamplePoints(int numSample, AcGePoint3dArray& points) const
{
    assertReadEnabled();
    // At least two samples are needed, because the step below divides by numSample - 1.
    if (numSample < 2 || numSample > kMaxSamplePoints)
        return Acad::eInvalidInput;
    if (m_fitPoints.isEmpty())
        return Acad::eDegenerateGeometry;
    const HermiteSpans spans = buildSpans(m_fitPoints, m_vecStartTangent, m_vecEndTangent);
    const double end = static_cast<double>(spans.pts.size() - 1);
    // Samples are even in parameter, not in length along the curve: five samples over two spans
    // lie at 0, 0.5, 1, 1.5 and 2. They are appended to what the array already holds.
    for (int i = 0; i < numSample; ++i)
        points.append(evaluate(spans, end * i / (numSample - 1)));
    return Acad::eOk;
}
