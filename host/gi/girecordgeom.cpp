// Geometry of recordings: transforming recorded graphics and their extents.
#include <algorithm>
#include <cmath>
#include "gi/giprimgeom.h"

std::vector<AcGePoint3d> hostSampleArc(const HostPrimitive& prim, double sweep, double stepRadians)
{
    const HostArcFrame frame = hostArcFrame(prim);
    const double span = std::fabs(sweep);
    const int steps = std::max(1, std::min(4096, int(std::ceil(span / std::max(stepRadians, 1e-3)))));
    std::vector<AcGePoint3d> pts;
    pts.reserve(std::size_t(steps) + 1);
    // Each point turns the one before by the step (a rotation of its cosine and sine), taken
    // afresh from sin and cos every eight steps and at the end, so that rounding never builds up
    // past a few units in the last place.
    const double step = sweep / double(steps);
    const double cosStep = std::cos(step);
    const double sinStep = std::sin(step);
    const AcGePoint3d& c = prim.points.front();
    double cosT = 1.0, sinT = 0.0;
    for (int i = 0; i <= steps; ++i) {
        if (i % 8 == 0 || i == steps) {
            const double t = sweep * double(i) / double(steps);
            cosT = std::cos(t);
            sinT = std::sin(t);
        }
        pts.push_back(c + frame.xAxis * (prim.radius * cosT) + frame.yAxis * (prim.radius * sinT));
        const double nextCos = cosT * cosStep - sinT * sinStep;
        sinT = sinT * cosStep + cosT * sinStep;
        cosT = nextCos;
    }
    return pts;
}

namespace {

// Maps an in-plane frame (x, y) through the linear part of the transform; returns the new unit
// x axis and normal and the factor that lengths along x were scaled by. The normal comes from
// the images of both axes, so a mirror keeps the arc's points where the mirror puts them.
void transformFrame(const AcGeMatrix3d& xform, const AcGeVector3d& x, const AcGeVector3d& normal, AcGeVector3d& newX,
                    AcGeVector3d& newNormal, double& scale)
{
    const AcGeVector3d y = normal.crossProduct(x);
    const AcGeVector3d mx = xform * x;
    const AcGeVector3d my = xform * y;
    scale = mx.length();
    newX = mx.normal();
    const AcGeVector3d n = mx.crossProduct(my);
    newNormal = n.isZeroLength() ? normal : n.normal();
}

void grow(const AcGePoint3d& p, AcGePoint3d& minPt, AcGePoint3d& maxPt, bool& any)
{
    if (!any) {
        minPt = maxPt = p;
        any = true;
        return;
    }
    minPt.set(std::min(minPt.x, p.x), std::min(minPt.y, p.y), std::min(minPt.z, p.z));
    maxPt.set(std::max(maxPt.x, p.x), std::max(maxPt.y, p.y), std::max(maxPt.z, p.z));
}

// True extents of an arc: its ends and, per axis, the angles where that coordinate peaks.
void growArc(const HostPrimitive& p, AcGePoint3d& minPt, AcGePoint3d& maxPt, bool& any)
{
    const HostArcFrame frame = hostArcFrame(p);
    double sweep = p.kind == HostPrimitive::kCircle ? kAcGeTwoPi : p.sweep;
    if (std::fabs(sweep) > kAcGeTwoPi)
        sweep = sweep < 0.0 ? -kAcGeTwoPi : kAcGeTwoPi;
    grow(hostArcPoint(p, frame, 0.0), minPt, maxPt, any);
    grow(hostArcPoint(p, frame, sweep), minPt, maxPt, any);
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const double peak = std::atan2(frame.yAxis[axis], frame.xAxis[axis]);
        for (double t : {peak, peak + kAcGePi}) {
            // Bring t into the swept interval's turn: [0, 2 pi) for a positive sweep, (-2 pi, 0] else.
            t = std::fmod(t, kAcGeTwoPi);
            if (sweep >= 0.0 && t < 0.0)
                t += kAcGeTwoPi;
            if (sweep < 0.0 && t > 0.0)
                t -= kAcGeTwoPi;
            if (std::fabs(t) <= std::fabs(sweep))
                grow(hostArcPoint(p, frame, t), minPt, maxPt, any);
        }
    }
}

} // namespace

void hostTransformRecording(std::vector<HostPrimitive>& prims, const AcGeMatrix3d& xform)
{
    for (HostPrimitive& p : prims) {
        for (AcGePoint3d& pt : p.points)
            pt.transformBy(xform);
        double scale = 1.0;
        switch (p.kind) {
        case HostPrimitive::kCircle:
        case HostPrimitive::kArc:
            transformFrame(xform, p.startVector, p.normal, p.startVector, p.normal, scale);
            p.radius *= scale;
            // A circle's start vector always follows from its normal (the proxy form relies on it).
            if (p.kind == HostPrimitive::kCircle)
                p.startVector = p.normal.perpVector().normal();
            break;
        case HostPrimitive::kText: {
            const AcGeVector3d up = p.normal.crossProduct(p.direction);
            const double upScale = (xform * up).length();
            transformFrame(xform, p.direction, p.normal, p.direction, p.normal, scale);
            // Height follows the text's up direction; the width factor keeps the text's width.
            if (upScale > 0.0) {
                p.widthFactor *= scale / upScale;
                p.height *= upScale;
            }
            break;
        }
        default:
            break;
        }
    }
}

bool hostRecordingExtents(const std::vector<HostPrimitive>& prims, AcGePoint3d& minPt, AcGePoint3d& maxPt)
{
    bool any = false;
    hostGrowRecordingExtents(prims, minPt, maxPt, any);
    return any;
}

void hostGrowRecordingExtents(const std::vector<HostPrimitive>& prims, AcGePoint3d& minPt, AcGePoint3d& maxPt,
                              bool& any)
{
    for (const HostPrimitive& p : prims) {
        switch (p.kind) {
        case HostPrimitive::kCircle:
        case HostPrimitive::kArc:
            if (!p.points.empty())
                growArc(p, minPt, maxPt, any);
            break;
        case HostPrimitive::kText: {
            if (p.points.empty())
                break;
            // The text's box: each character 0.6 of the height wide, times the width factor.
            const AcGePoint3d& at = p.points.front();
            const AcGeVector3d along = p.direction * (double(p.text.size()) * 0.6 * p.height * p.widthFactor);
            const AcGeVector3d up = p.normal.crossProduct(p.direction) * p.height;
            for (const AcGePoint3d& corner : {at, at + along, at + up, at + along + up})
                grow(corner, minPt, maxPt, any);
            break;
        }
        default:
            for (const AcGePoint3d& pt : p.points)
                grow(pt, minPt, maxPt, any);
            break;
        }
    }
}
