// A duct run's last layout: the values it depends on, kept and compared byte for byte, and the
// pieces it drew.
#include "ductrun/ductlastlayout.h"

#include <cstring>
#include <type_traits>

#include "ductrun/torvaduct.h"

namespace {

// Every value the display reads or writes but the section outlines, which each display lays
// out before it draws them (their storage counts its layouts instead). The path counts for
// every run type: a straight run draws it after its layout. Bytes, not values, are compared, so
// that a negative zero, which lists differently, or a NaN, which equals nothing, is kept as it
// was.
template <class Visit>
void VisitLayoutValues(const TorvaDuct& run, Visit& visit)
{
    // What the layout starts from.
    visit(run.m_iRunType);
    visit(run.m_dDuctLength);
    visit(run.m_dDuctWidth);
    visit(run.m_ptStart);
    visit(run.m_ptCursor);
    visit(run.m_vecDirection);
    visit(run.m_bPartialSection);
    visit(run.m_dTurnAngle);
    visit(run.m_dMinThroat);
    visit(run.m_dMaxThroat);
    visit(run.m_dRise);
    visit(run.m_bFixLeg1);
    visit(run.m_dFixedLeg1);
    visit(run.m_bFixLeg2);
    visit(run.m_dFixedLeg2);
    visit(run.m_iElbowType);
    visit(run.m_bSkipStartElbow);
    visit(run.m_aptPath.length());
    for (const AcGePoint3d& pt : run.m_aptPath)
        visit(pt);
    // What it writes, some of which the next layout reads again (the two-turn start elbow and
    // its throat, the section counts a leg is drawn with, the count that routes a straight run).
    visit(run.m_ptCorner);
    visit(run.m_ptEnd);
    visit(run.m_iSections);
    visit(run.m_iSections2);
    visit(run.m_dTotalLength);
    visit(run.m_dTangentLen);
    visit(run.m_dThroatIn);
    visit(run.m_dThroatOut);
    visit(run.m_dCornerGap);
    visit(run.m_iLegCount);
    visit(run.m_iTurnCount);
    visit(run.m_aiSections.length());
    for (int i = 0; i < run.m_aiSections.length(); ++i)
        visit(run.m_aiSections[i]);
    visit(run.m_adThroatIn.length());
    for (int i = 0; i < run.m_adThroatIn.length(); ++i)
        visit(run.m_adThroatIn[i]);
    visit(run.m_adThroatOut.length());
    for (int i = 0; i < run.m_adThroatOut.length(); ++i)
        visit(run.m_adThroatOut[i]);
    const int nElbowPoints = 3 * run.m_ptElbow.Held();
    visit(nElbowPoints);
    for (int i = 0; i < nElbowPoints; ++i)
        visit(run.m_ptElbow[i]);
    // The host's tolerance, which the layout's intersections and parallel tests use.
    visit(AcGeContext::gTol.equalPoint());
    visit(AcGeContext::gTol.equalVector());
}

// Writes the values' bytes one after another into room made for them.
class ValueWriter {
public:
    explicit ValueWriter(unsigned char* pBytes) : m_p(pBytes) {}
    template <class T>
    void operator()(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "values are kept as their bytes");
        std::memcpy(m_p, &value, sizeof(T));
        m_p += sizeof(T);
    }

private:
    unsigned char* m_p;
};

class ValueCounter {
public:
    template <class T>
    void operator()(const T&)
    {
        m_nBytes += sizeof(T);
    }
    std::size_t m_nBytes = 0;
};

class ValueMatcher {
public:
    explicit ValueMatcher(const std::vector<unsigned char>& bytes)
        : m_p(bytes.data()), m_pEnd(bytes.data() + bytes.size())
    {
    }
    template <class T>
    void operator()(const T& value)
    {
        if (!m_bSame)
            return;
        if (static_cast<std::size_t>(m_pEnd - m_p) < sizeof(T) || std::memcmp(m_p, &value, sizeof(T)) != 0) {
            m_bSame = false;
            return;
        }
        m_p += sizeof(T);
    }
    bool Same() const { return m_bSame && m_p == m_pEnd; }

private:
    const unsigned char* m_p;
    const unsigned char* m_pEnd;
    bool m_bSame = true;
};

// The most steps a layout draws: two radius elbows of four primitives, two legs and the path.
constexpr std::size_t kMostSteps = 11;

} // namespace

bool DuctLastLayout::HoldsValuesOf(const TorvaDuct& run) const
{
    ValueMatcher matcher(m_values);
    VisitLayoutValues(run, matcher);
    return matcher.Same();
}

bool DuctLastLayout::IsCurrent(const TorvaDuct& run) const
{
    return m_bCurrent && run.m_ptSection.Generation() == m_uOutlineGeneration && HoldsValuesOf(run);
}

std::size_t DuctLastLayout::BytesOf(const TorvaDuct& run)
{
    ValueCounter counter;
    VisitLayoutValues(run, counter);
    return counter.m_nBytes;
}

void DuctLastLayout::Begin(const TorvaDuct& run)
{
    m_bCurrent = false;
    m_values.resize(BytesOf(run));
    ValueWriter writer(m_values.data());
    VisitLayoutValues(run, writer);
    m_steps.clear();
    m_steps.reserve(kMostSteps);
    m_points.clear();
}

void DuctLastLayout::AddLeg(int iLeg) { m_steps.push_back({Step::kLeg, iLeg, 0}); }

void DuctLastLayout::AddPath() { m_steps.push_back({Step::kPath, 0, 0}); }

void DuctLastLayout::AddPolyline(int nPoints, const AcGePoint3d* pPoints)
{
    m_steps.push_back({Step::kPolyline, static_cast<int>(m_points.size()), nPoints});
    m_points.insert(m_points.end(), pPoints, pPoints + nPoints);
}

void DuctLastLayout::AddArc(const AcGePoint3d& ptStart, const AcGePoint3d& ptOn, const AcGePoint3d& ptEnd)
{
    m_steps.push_back({Step::kArc, static_cast<int>(m_points.size()), 3});
    m_points.insert(m_points.end(), {ptStart, ptOn, ptEnd});
}

void DuctLastLayout::End(const TorvaDuct& run)
{
    m_uOutlineGeneration = run.m_ptSection.Generation();
    m_bCurrent = HoldsValuesOf(run);
    // A first layout grows the lists it writes: room for them now, so that the next layout,
    // which finds them grown, keeps the values without allocating.
    if (!m_bCurrent)
        m_values.reserve(BytesOf(run));
}
