// TorvaDuct: layout of straight legs into full sections, and of turns: the corner and end
// point from the picked point, the sections and throats in front of each elbow, the elbow
// triples. A display runs these steps from the filed points unless the run still holds the
// values of its last layout.
#include <cmath>

#include "ductrun/ductgeom.h"
#include "ductrun/torvaduct.h"

namespace {

using Outline = DuctSectionOutlines::Outline;

// A section count: the quotient made absolute, truncated and capped. No quotient, however
// large or undefined, yields more than the cap.
Adesk::Int32 CappedCount(double dQuotient)
{
    // Callers pass quotients whose sign depends on how the leg compares with the length taken off
    // it. The truncation drops the part section, so 3.4 gives 3.
    const double dCount = std::trunc(std::fabs(dQuotient));
    // NaN fails every comparison, so without this test it would leave the next line as the cap.
    if (std::isnan(dCount))
        return 0;
    // The comparison is made in double before the cast, because converting an out-of-range double
    // to an integer is undefined. Infinity also ends at the cap here.
    return dCount < TorvaDuct::kMaxSections ? static_cast<Adesk::Int32>(dCount) : TorvaDuct::kMaxSections;
}

// Sets entry i, appending when the array is not that long yet.
template <class T>
void StoreAt(AcArray<T>& array, int i, const T& value)
{
    if (i < array.length())
        array[i] = value;
    else
        array.append(value);
}

// The corners run round the rectangle: out along the +vecSide edge, back along the other. vecSide
// is half the width, so the outline is centred on the line from ptFrom to ptTo.
void SetOutline(Outline& outline, const AcGePoint3d& ptFrom, const AcGePoint3d& ptTo, const AcGeVector3d& vecSide)
{
    outline.corner[0] = ptFrom + vecSide;
    outline.corner[1] = ptTo + vecSide;
    outline.corner[2] = ptTo - vecSide;
    outline.corner[3] = ptFrom - vecSide;
}

} // namespace

bool TorvaDuct::hasDefinedLayout() const
{
    if (m_iRunType < 0 || m_iRunType > 2)
        return false;
    // The section length is the divisor of every count, so zero and negative values are refused
    // here. The width only has to be finite.
    if (!std::isfinite(m_dDuctLength) || !(m_dDuctLength > 0.0) || !std::isfinite(m_dDuctWidth))
        return false;
    if (!IsFinitePoint(m_ptStart) || !IsFinitePoint(m_ptCursor) || !IsFiniteVector(m_vecDirection))
        return false;
    // A straight run uses no elbow, angle or throat, so bad values in those fields do not stop it.
    if (m_iRunType == 0)
        return true;
    if (m_iElbowType != 0 && m_iElbowType != 1)
        return false;
    // The open range keeps tan(a / 2) finite and sin(a) above zero in the turn formulas. Written
    // as a negated test, it also refuses NaN.
    if (!(m_dTurnAngle > 0.0 && m_dTurnAngle < kDuctPi))
        return false;
    // A fixed leg length counts only while its flag is set, so an unused one may hold anything.
    return std::isfinite(m_dMinThroat) && std::isfinite(m_dMaxThroat) && std::isfinite(m_dRise) &&
           (!m_bFixLeg1 || std::isfinite(m_dFixedLeg1)) && (!m_bFixLeg2 || std::isfinite(m_dFixedLeg2));
}

// The radius gives the tangent length T = radius * tan(angle / 2), the distance from the corner to
// either end of the elbow. For a width of 12, type 0 gives 6 and type 1 gives 18, and at 90
// degrees T equals the radius.
double TorvaDuct::elbowRadius() const
{
    switch (m_iElbowType) {
    case 0:
        return m_dDuctWidth * 0.5;
    case 1:
        return m_dDuctWidth * 1.5;
    default:
        return 0.0;
    }
}

// Lays n full sections from P towards Q into block k. With L = 5, a leg of 17 and n = 3, the
// outlines cover 0-5, 5-10 and 10-15, and a partial section covers 15-17. The total length is then
// 17, or 15 without the partial.
void TorvaDuct::layoutSections(Adesk::Int32 n, AcGePoint3d P, AcGePoint3d Q, Adesk::Int32 k)
{
    const AcGeVector3d d = DuctDirection(P, Q);
    const AcGeVector3d v = d.perpVector();
    const double h = m_dDuctWidth * 0.5;
    const AcGeVector3d vecSide = v * h;
    const double L = m_dDuctLength;
    // A leg too short for a full section is shown as one outline from P to Q, whatever the partial
    // flag says. m_dTotalLength keeps its earlier value.
    if (n <= 0) {
        if (Outline* pOutlines = m_ptSection.LayOut(k, 1))
            SetOutline(pOutlines[0], P, Q, vecSide);
        return;
    }
    // A leg's block holds 100 outlines: a partial section after 100 full ones is dropped (no
    // leg of 100 outlines or more is drawn).
    const int nFull = n < kMaxSections ? n : kMaxSections;
    const bool bPartial = m_bPartialSection && nFull < kMaxSections;
    // The block may be refused with a null pointer. The outlines are then skipped, but the total
    // length below is still set.
    if (Outline* pOutlines = m_ptSection.LayOut(k, nFull + (bPartial ? 1 : 0))) {
        AcGePoint3d A = P;
        AcGePoint3d B = P + d * L;
        for (int i = 0; i < nFull; ++i) {
            SetOutline(pOutlines[i], A, B, vecSide);
            A = B;
            B = A + d * L;
        }
        if (bPartial)
            SetOutline(pOutlines[nFull], P + d * (n * L), Q, vecSide);
    }
    m_dTotalLength = m_bPartialSection ? DuctDistance(P, Q) : n * L;
}

void TorvaDuct::fitStraightRun(AcGePoint3d P, AcGePoint3d Q)
{
    const double D = DuctDistance(Q, P);
    const Adesk::Int32 n = CappedCount(D / m_dDuctLength);
    // With L = 5 and a distance of 17 the count is 3, and the end is pulled back to 15 unless a
    // partial section may fill the rest. With no full section the end stays at Q, as it would
    // otherwise fall onto P.
    m_iSections = n;
    if (m_bPartialSection || n == 0)
        m_ptEnd = Q;
    else
        m_ptEnd = P + DuctDirection(P, Q) * (n * m_dDuctLength);
}

// Splits a leg into full sections and the length left for the throat, after dTaken has gone to
// elbow tangents. In both outcomes dTaken + n * L + dLeftover equals dLeg, which is what the
// callers build their points on.
Adesk::Int32 TorvaDuct::countBeforeElbow(double dLeg, double dTaken, double& dLeftover) const
{
    const double L = m_dDuctLength;
    Adesk::Int32 n = CappedCount((dLeg - dTaken) / L);
    dLeftover = dLeg - dTaken - n * L;
    // One section is given back when the throat would be too short. For a leg of 17, 2 taken, L =
    // 5 and a minimum of 1, the count 3 leaves 0, so it becomes 2 and leaves 5. A count of 0
    // becomes -1.
    if (dLeftover < m_dMinThroat) {
        --n;
        dLeftover = dLeg - dTaken - n * L;
    }
    return n;
}

bool TorvaDuct::placeOneTurn(AcGePoint3d P, AcGePoint3d C, AcGeVector3d d, double a)
{
    AcGePoint3d X;
    if (!DuctClosestOnFirstLine(P, d, C, d.perpVector(), X))
        return false;
    const AcGeVector3d u = DuctDirection(X, C);
    const double off = DuctDistance(X, C);
    const double b = kDuctPi * 0.5 - a;
    double run = std::tan(b) * off;

    AcGePoint3d ptCorner;
    AcGePoint3d ptEnd;
    if (m_bFixLeg1) {
        ptCorner = P + d * m_dFixedLeg1;
        if (!m_bFixLeg2) {
            ptEnd = ptCorner + d * run + u * off;
        } else {
            run = std::tan(b) * m_dFixedLeg2;
            ptEnd = ptCorner + d * run + u * m_dFixedLeg2;
        }
    } else {
        ptCorner = X - d * run;
        ptEnd = C;
    }
    if (m_bFixLeg2) {
        AcGePoint3d Y;
        if (!m_bFixLeg1) {
            ptCorner = X - d * (std::tan(b) * m_dFixedLeg2);
            Y = X;
        } else {
            Y = ptCorner + d * run;
        }
        ptEnd = Y + u * m_dFixedLeg2;
    }
    ptEnd.z += m_dRise;
    const double dGap = DuctDistance(ptCorner, C);

    if (dGap <= m_dDuctWidth * 0.75 && m_dRise != 0.0) {
        const double dPicked = DuctDistance(C, P);
        if (a != kDuctRightAngle) {
            ptEnd = P + d * dPicked;
            ptEnd.z = m_dRise;
            run = dPicked - std::cos(a) * (m_dRise / std::sin(a));
            ptCorner = m_bFixLeg1 ? P + d * m_dFixedLeg1 : P + d * run;
        } else {
            ptCorner = P + d * dPicked;
        }
    }
    if (!IsFinitePoint(ptCorner) || !IsFinitePoint(ptEnd))
        return false;
    m_ptCorner = ptCorner;
    m_ptEnd = ptEnd;
    m_dCornerGap = dGap;
    return true;
}

bool TorvaDuct::placeTwoTurns(AcGePoint3d P, AcGePoint3d C, AcGeVector3d d, double a)
{
    // The offset of C from the arriving line, measured at the start point; the last leg runs
    // along d again.
    AcGePoint3d X;
    if (!DuctClosestOnFirstLine(P, d.perpVector(), C, d, X))
        return false;
    const AcGeVector3d u = DuctDirection(P, X);
    const double off = DuctDistance(P, X);
    const double b = kDuctPi * 0.5 - a;
    const double run = std::tan(b) * off;

    AcGePoint3d ptCorner;
    AcGePoint3d ptEnd;
    if (m_bFixLeg1 && !m_bFixLeg2) {
        ptCorner = X + d * run;
        ptEnd = X + d * m_dFixedLeg1;
    } else if (m_bFixLeg1 && m_bFixLeg2) {
        const AcGePoint3d X2 = P + u * m_dFixedLeg2;
        ptEnd = X2 + d * m_dFixedLeg1;
        ptCorner = X2 + d * (std::tan(b) * m_dFixedLeg2);
    } else if (m_bFixLeg2) {
        const double rest = DuctDistance(C, X);
        const AcGePoint3d X2 = P + u * m_dFixedLeg2;
        const double r = std::tan(b) * m_dFixedLeg2;
        ptCorner = X2 + d * r;
        ptEnd = ptCorner + d * (rest - r);
    } else {
        ptCorner = X + d * run;
        ptEnd = C;
    }
    double dTangent = m_dTangentLen;
    if (m_iElbowType == 0 || m_iElbowType == 1)
        dTangent = elbowRadius() * std::tan(a * 0.5);
    // A picked point behind the corner leaves the last leg no length: it gets one elbow's worth.
    if (DuctDistance(X, ptCorner) >= DuctDistance(X, ptEnd))
        ptEnd = ptCorner + m_vecDirection * (dTangent + m_dMinThroat);
    ptCorner.z += m_dRise;
    ptEnd.z += m_dRise;
    const double dGap = DuctDistance(ptCorner, m_ptStart);

    if (dGap <= m_dDuctWidth * 0.75 && m_dRise != 0.0) {
        if (a != kDuctRightAngle) {
            ptCorner = P + d * (std::cos(a) * m_dRise / std::sin(a));
            ptEnd = ptCorner + d * DuctDistance(C, ptCorner);
            ptCorner.z = m_dRise;
            ptEnd.z = m_dRise;
        } else {
            ptCorner = P;
            ptCorner.z = m_dRise;
            ptEnd.z = m_dRise;
        }
    }
    if (!IsFinitePoint(ptCorner) || !IsFinitePoint(ptEnd) || !std::isfinite(dTangent))
        return false;
    m_ptCorner = ptCorner;
    m_ptEnd = ptEnd;
    m_dTangentLen = dTangent;
    m_dCornerGap = dGap;
    return true;
}

void TorvaDuct::layoutOneTurn(AcGePoint3d P, AcGePoint3d K, AcGePoint3d Q)
{
    const AcGeVector3d dA = DuctDirection(P, K);
    // The direction is taken before K is moved, so the second leg stays parallel to the line first
    // placed.
    const AcGeVector3d dB = DuctDirection(K, Q);
    // The angle comes from the points themselves and so includes any rise. layoutTwoTurns uses
    // m_dTurnAngle instead.
    const double t = dA.angleTo(dB);
    const double T = elbowRadius() * std::tan(t * 0.5);
    const double L = m_dDuctLength;
    m_dTangentLen = T;

    double dLeftover = 0.0;
    const Adesk::Int32 c1 = countBeforeElbow(DuctDistance(K, P), T, dLeftover);
    // A leftover within the maximum becomes the throat and the leg is filled exactly. A longer one
    // falls back to the minimum, leaving a gap for a partial section or a shorter leg.
    const double dThroat1 = dLeftover <= m_dMaxThroat ? dLeftover : m_dMinThroat;
    m_iSections = c1;
    StoreAt(m_aiSections, 0, c1);
    m_dThroatIn = dThroat1;
    StoreAt(m_adThroatIn, 0, dThroat1);

    // Take a leg of 17 with T = 2, L = 5 and throats from 1 to 3: two sections and a throat of 1.
    // With a partial section the elbow starts at 14, the corner stays at 17 and the partial covers
    // 10-14. Without one the elbow starts at 10 and the corner moves back to 13.
    if (m_bPartialSection) {
        m_ptElbow[1] = K;
        m_ptElbow[0] = K - dA * (dThroat1 + T);
    } else {
        m_ptElbow[0] = P + dA * (c1 * L);
        m_ptElbow[1] = m_ptElbow[0] + dA * (dThroat1 + T);
        K = m_ptElbow[1];
        m_ptCorner = K;
    }

    // The distance runs from K as moved above, so the first leg must be settled before the second
    // is counted.
    const Adesk::Int32 c2 = countBeforeElbow(DuctDistance(Q, K), T, dLeftover);
    // The second leg holds its throat at the maximum where the first falls back to the minimum.
    const double dThroat2 = dLeftover <= m_dMaxThroat ? dLeftover : m_dMaxThroat;
    m_iSections2 = c2;
    StoreAt(m_aiSections, 1, c2);
    StoreAt(m_adThroatOut, 0, dThroat2);
    m_dThroatOut = dThroat2;

    if (m_bPartialSection) {
        m_ptElbow[2] = K + dB * (dThroat2 + T);
    } else {
        m_ptElbow[2] = m_ptElbow[1] + dB * (dThroat2 + T);
        // Without partial sections the stored end moves to the end of the last full section.
        m_ptEnd = m_ptElbow[2] + dB * (c2 * L);
    }
}

void TorvaDuct::layoutTwoTurns(AcGePoint3d P, AcGePoint3d K, AcGePoint3d Q)
{
    const AcGeVector3d dA = DuctDirection(P, K);
    const AcGeVector3d dB = DuctDirection(K, Q);
    const double T = elbowRadius() * std::tan(m_dTurnAngle * 0.5);
    const double L = m_dDuctLength;
    m_dTangentLen = T;

    // The middle leg has an elbow at each end and shares its leftover between their throats.
    double dLeftover = 0.0;
    // A leg of 17 with T = 2 and L = 5 has 13 left after both tangents: two sections and a
    // leftover of 3, giving a throat of 1.5 at each end.
    const Adesk::Int32 n = countBeforeElbow(DuctDistance(K, P), 2.0 * T, dLeftover);
    m_iSections = n;
    StoreAt(m_aiSections, 0, n);
    const double dThroat = dLeftover <= 2.0 * m_dMaxThroat ? dLeftover * 0.5 : m_dMinThroat;
    StoreAt(m_adThroatOut, 0, dThroat);

    // The empty array marks a first layout. Later runs find the entry there and keep the start
    // elbow's first two points instead of appending again.
    if (!m_bSkipStartElbow && m_adThroatIn.isEmpty()) {
        m_adThroatIn.append(m_dMinThroat);
        m_ptElbow[0] = P - m_vecDirection * (m_dMinThroat + T);
        m_ptElbow[1] = P;
    }
    StoreAt(m_adThroatIn, 1, dThroat);

    if (m_bPartialSection) {
        m_ptElbow[2] = P + dA * (dThroat + T);
        m_ptElbow[3] = K - dA * (dThroat + T);
    } else {
        // This reads m_ptElbow[1], so where the block above did not set it, it must already hold
        // the leg's starting point.
        m_ptElbow[2] = m_ptElbow[1] + dA * (dThroat + T);
        // The corner is rebuilt from what was actually laid, so the second elbow meets the last
        // full section.
        K = m_ptElbow[2] + dA * (n * L + dThroat + T);
        m_ptCorner = K;
        m_ptElbow[3] = K - dA * (dThroat + T);
    }
    // Points 0 to 2 belong to the first elbow and 3 to 5 to the second, each as entry, corner and
    // exit.
    m_ptElbow[4] = K;

    const Adesk::Int32 c2 = countBeforeElbow(DuctDistance(Q, K), T, dLeftover);
    const double dThroat2 = dLeftover <= m_dMaxThroat ? dLeftover : m_dMinThroat;
    m_iSections2 = c2;
    StoreAt(m_aiSections, 1, c2);
    StoreAt(m_adThroatOut, 1, dThroat2);

    if (m_bPartialSection) {
        m_ptElbow[5] = K + dB * (dThroat2 + T);
    } else {
        m_ptElbow[5] = m_ptElbow[4] + dB * (dThroat2 + T);
        // The last leg also ends on a full section, counted from the corner as rebuilt.
        m_ptEnd = m_ptElbow[5] + dB * (c2 * L);
    }
}
