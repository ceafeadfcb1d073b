// TorvaDuct: display. A draw lays the run out from its filed points and draws the section
// outlines, the elbows and a routed path, all by layer; while the run holds the values its last
// layout left, it draws that layout's pieces again instead. Nothing is allocated once a run's
// layout has its storage.
#include <cmath>

#include "ductrun/ductgeom.h"
#include "ductrun/torvaduct.h"
#include "gi/gi.h"

namespace {

// Draws by layer: the colour is set before every primitive. The traits and the geometry are
// asked for once per piece rather than once per primitive. A pen given a last layout keeps
// there what it draws.
class ByLayerPen {
public:
    explicit ByLayerPen(AcGiWorldDraw* mode, DuctLastLayout* pKept = nullptr)
        : m_traits(mode->subEntityTraits()), m_geometry(mode->geometry()), m_pKept(pKept)
    {
    }
    void Polyline(Adesk::UInt32 nPoints, const AcGePoint3d* pPoints) const
    {
        m_traits.setColor(AcDb::kColorByLayer);
        m_geometry.polyline(nPoints, pPoints, nullptr, -1);
        if (m_pKept != nullptr)
            m_pKept->AddPolyline(static_cast<int>(nPoints), pPoints);
    }
    void Arc(const AcGePoint3d& ptStart, const AcGePoint3d& ptOn, const AcGePoint3d& ptEnd) const
    {
        m_traits.setColor(AcDb::kColorByLayer);
        m_geometry.circularArc(ptStart, ptOn, ptEnd, AcGi::kAcGiArcSimple);
        if (m_pKept != nullptr)
            m_pKept->AddArc(ptStart, ptOn, ptEnd);
    }

private:
    AcGiSubEntityTraits& m_traits;
    AcGiWorldGeometry& m_geometry;
    DuctLastLayout* m_pKept;
};

void DrawElbowWith(const TorvaDuct& run, const ByLayerPen& pen, const AcGePoint3d& S, const AcGePoint3d& K,
                   const AcGePoint3d& E, Adesk::Int32 iType, Adesk::Int32 i)
{
    const AcGeVector3d dA = DuctDirection(S, K);
    const AcGeVector3d dB = DuctDirection(E, K);
    // An elbow without both legs has no outline.
    if (dA.isZeroLength() || dB.isZeroLength())
        return;
    const AcGeVector3d nA = dA.perpVector();
    const AcGeVector3d nB = dB.perpVector();
    const double h = run.m_dDuctWidth * 0.5;

    if (iType == 0) {
        AcGePoint3d p[7];
        p[0] = S - nA * h;
        p[2] = E + nB * h;
        p[3] = E - nB * h;
        p[5] = S + nA * h;
        p[6] = p[0];
        // Parallel legs have no miter corners.
        if (!DuctClosestOnFirstLine(p[0], dA, p[2], dB, p[1]) || !DuctClosestOnFirstLine(p[5], dA, p[3], dB, p[4]))
            return;
        pen.Polyline(7, p);
        return;
    }
    if (iType != 1)
        return;
    // The throats of an elbow the layout did not size are not known.
    if (i < 0 || i >= run.m_adThroatIn.length() || i >= run.m_adThroatOut.length())
        return;
    const double dThroatIn = run.m_adThroatIn[i];
    const double dThroatOut = run.m_adThroatOut[i];
    const AcGePoint3d q1 = S - nA * h;
    const AcGePoint3d q2 = S + nA * h;
    const AcGePoint3d throatIn[4] = {q1 + dA * dThroatIn, q1, q2, q2 + dA * dThroatIn};
    pen.Polyline(4, throatIn);
    const AcGePoint3d r1 = E - nB * h;
    const AcGePoint3d r2 = E + nB * h;
    const AcGePoint3d throatOut[4] = {r1 + dB * dThroatOut, r1, r2, r2 + dB * dThroatOut};
    pen.Polyline(4, throatOut);

    const AcGePoint3d& q0 = throatIn[0];
    const AcGePoint3d& q3 = throatIn[3];
    const AcGePoint3d& r0 = throatOut[0];
    const AcGePoint3d& r3 = throatOut[3];
    const AcGeVector3d e = DuctDirection(r3, r0);
    const double W = run.m_dDuctWidth;
    // The inside of the turn is the side whose arc ends lie closer together; its arc has the
    // radius of the width, the outer arc twice that.
    AcGePoint3d ptFirstOn;
    AcGePoint3d ptSecondOn;
    if (DuctDistance(r0, q3) < DuctDistance(r3, q0)) {
        const AcGePoint3d c = r0 + e * W;
        const AcGeVector3d g = DuctDirection(c, K);
        ptSecondOn = c + g * W;
        ptFirstOn = c + g * (2.0 * W);
    } else {
        const AcGePoint3d c = r3 - e * W;
        const AcGeVector3d g = DuctDirection(c, K);
        ptFirstOn = c + g * W;
        ptSecondOn = c + g * (2.0 * W);
    }
    pen.Arc(q0, ptFirstOn, r3);
    pen.Arc(q3, ptSecondOn, r0);
}

} // namespace

void TorvaDuct::drawElbow(AcGiWorldDraw* mode, AcGePoint3d S, AcGePoint3d K, AcGePoint3d E, Adesk::Int32 iType,
                          Adesk::Int32 i) const
{
    if (mode != nullptr)
        DrawElbowWith(*this, ByLayerPen(mode), S, K, E, iType, i);
}

void TorvaDuct::drawLeg(AcGiWorldDraw* mode, Adesk::Int32 k) const
{
    if (mode == nullptr || k < 0 || k >= DuctSectionOutlines::kLegs)
        return;
    const Adesk::Int64 n = k < m_aiSections.length() ? m_aiSections[k] : m_iSections;
    Adesk::Int64 nOutlines = n + (m_bPartialSection ? 1 : 0);
    // A straight run shorter than one section ends at its target with partial sections off
    // too, laid out as one piece: it is drawn, not left invisible.
    if (nOutlines == 0 && n == 0 && m_iRunType == 0 && k == 0)
        nOutlines = 1;
    if (nOutlines < 1 || nOutlines > kMaxSections - 1)
        return;
    // Only what the last layout of the leg stored: a count set from outside draws no stale
    // or empty outlines.
    const int nLaidOut = m_ptSection.LaidOut(k);
    const DuctSectionOutlines::Outline* pOutlines = m_ptSection.LaidOutOutlines(k);
    const ByLayerPen pen(mode);
    for (int i = 0; i < nOutlines && i < nLaidOut; ++i)
        pen.Polyline(DuctSectionOutlines::kCorners, pOutlines[i].corner);
}

void TorvaDuct::drawPath(AcGiWorldDraw* mode) const
{
    // A path of fewer than two points is no line; the points are passed as they are held.
    const int nPoints = m_aptPath.length();
    if (mode == nullptr || nPoints < 2)
        return;
    for (const AcGePoint3d& pt : m_aptPath)
        if (!IsFinitePoint(pt))
            return;
    ByLayerPen(mode).Polyline(static_cast<Adesk::UInt32>(nPoints), m_aptPath.asArrayPtr());
}

Adesk::Boolean TorvaDuct::worldDraw(AcGiWorldDraw* mode)
{
    if (mode == nullptr)
        return Adesk::kTrue;
    // A routed straight run is its path: no layout needed.
    if (m_iRunType == 0 && m_aptPath.length() >= 2 && m_iSections < kMaxSections) {
        drawPath(mode);
        return Adesk::kTrue;
    }
    // A layout that found the values it left stands while the run holds them: laying the run
    // out again would write and draw the same.
    if (m_lastLayout.IsCurrent(*this)) {
        drawLastLayout(mode);
        return Adesk::kTrue;
    }
    m_lastLayout.Begin(*this);
    layOutAndDraw(mode);
    m_lastLayout.End(*this);
    return Adesk::kTrue;
}

void TorvaDuct::drawLastLayout(AcGiWorldDraw* mode) const
{
    const ByLayerPen pen(mode);
    const AcGePoint3d* pPoints = m_lastLayout.Points();
    for (const DuctLastLayout::Step& step : m_lastLayout.Steps()) {
        switch (step.kind) {
        case DuctLastLayout::Step::kLeg:
            drawLeg(mode, step.iIndex);
            break;
        case DuctLastLayout::Step::kPath:
            drawPath(mode);
            break;
        case DuctLastLayout::Step::kPolyline:
            pen.Polyline(static_cast<Adesk::UInt32>(step.nPoints), pPoints + step.iIndex);
            break;
        case DuctLastLayout::Step::kArc:
            pen.Arc(pPoints[step.iIndex], pPoints[step.iIndex + 1], pPoints[step.iIndex + 2]);
            break;
        }
    }
}

void TorvaDuct::layOutAndDraw(AcGiWorldDraw* mode)
{
    // A run whose filed values define no layout draws nothing and keeps its corner and end
    // point, so that its record is saved back as it was read.
    if (!hasDefinedLayout())
        return;
    const ByLayerPen elbowPen(mode, &m_lastLayout);
    const auto drawElbowKept = [&](const AcGePoint3d& S, const AcGePoint3d& K, const AcGePoint3d& E, Adesk::Int32 i) {
        DrawElbowWith(*this, elbowPen, S, K, E, m_iElbowType, i);
    };
    const auto drawLegKept = [&](Adesk::Int32 k) {
        m_lastLayout.AddLeg(k);
        drawLeg(mode, k);
    };
    const AcGePoint3d ptCornerFiled = m_ptCorner;
    const AcGePoint3d ptEndFiled = m_ptEnd;
    const DuctElbowPoints& elbow = m_ptElbow;
    const double dRiseGap = m_dDuctWidth * 0.75;
    const bool bPlanRiser = m_dRise != 0.0 && m_dTurnAngle != kDuctRightAngle;

    if (m_iRunType == 0) {
        AcGePoint3d X;
        if (!DuctClosestOnFirstLine(m_ptStart, m_vecDirection, m_ptCursor, m_vecDirection.perpVector(), X))
            return;
        fitStraightRun(m_ptStart, X);
        if (!IsFinitePoint(m_ptEnd)) {
            m_ptEnd = ptEndFiled;
            return;
        }
        layoutSections(m_iSections, m_ptStart, X, 0);
        drawLegKept(0);
        m_iLegCount = 1;
        m_lastLayout.AddPath();
        drawPath(mode);
        return;
    }

    const bool bOneTurn = m_iRunType == 1;
    const bool bPlaced = bOneTurn ? placeOneTurn(m_ptStart, m_ptCursor, m_vecDirection, m_dTurnAngle)
                                  : placeTwoTurns(m_ptStart, m_ptCursor, m_vecDirection, m_dTurnAngle);
    if (!bPlaced)
        return;
    if (bOneTurn)
        layoutOneTurn(m_ptStart, m_ptCorner, m_ptEnd);
    else
        layoutTwoTurns(m_ptStart, m_ptCorner, m_ptEnd);
    bool bFinite = IsFinitePoint(m_ptCorner) && IsFinitePoint(m_ptEnd);
    for (int i = 0; i < (bOneTurn ? 3 : 6); ++i)
        bFinite = bFinite && IsFinitePoint(elbow[i]);
    if (!bFinite) {
        m_ptCorner = ptCornerFiled;
        m_ptEnd = ptEndFiled;
        return;
    }
    m_iTurnCount = bOneTurn ? 1 : 2;
    m_iLegCount = 2;

    if (bOneTurn) {
        if (m_dCornerGap <= dRiseGap) {
            // A rise at the corner: the riser is not drawn in plan, nor is an elbow.
            layoutSections(m_iSections, m_ptStart, elbow[0], 0);
            drawLegKept(0);
            layoutSections(m_iSections2, m_ptCorner, m_ptEnd, 1);
            if (bPlanRiser)
                drawLegKept(1);
            return;
        }
        if (m_dRise == 0.0)
            drawElbowKept(elbow[0], elbow[1], elbow[2], 0);
        layoutSections(m_iSections, m_ptStart, elbow[0], 0);
        drawLegKept(0);
        layoutSections(m_iSections2, elbow[2], m_ptEnd, 1);
        drawLegKept(1);
        return;
    }

    // Two turns: elbow 0 sits at the start point, so the middle leg is the first leg laid out.
    if (m_dCornerGap <= dRiseGap) {
        layoutSections(m_iSections, elbow[2], elbow[3], 0);
        if (bPlanRiser)
            drawLegKept(0);
        layoutSections(m_iSections2, elbow[5], m_ptEnd, 1);
        drawLegKept(1);
        return;
    }
    if (m_dRise == 0.0)
        drawElbowKept(elbow[0], elbow[1], elbow[2], 0);
    layoutSections(m_iSections, elbow[2], elbow[3], 0);
    drawLegKept(0);
    if (m_dRise == 0.0)
        drawElbowKept(elbow[3], elbow[4], elbow[5], 1);
    layoutSections(m_iSections2, elbow[5], m_ptEnd, 1);
    drawLegKept(1);
}
