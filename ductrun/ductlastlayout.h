// A duct run's last layout as a display can draw it again: the pieces it drew in order (legs
// and the path read from the run, elbow primitives kept here) and the bytes of every value the
// layout reads or writes as the run held them. The members are public and the design
// application sets them directly, so the values themselves are compared, not a count of
// writes: whatever changed one (a setter, a transform, a grip or stretch move, a record read,
// an undo) makes the next display lay the run out again.
#pragma once
#include <cstddef>
#include <vector>

#include "ge/gepnt3d.h"

class TorvaDuct;

class DuctLastLayout {
public:
    struct Step {
        enum Kind : unsigned char { kLeg, kPath, kPolyline, kArc };
        Kind kind;
        int iIndex;  // a leg's index, or a primitive's first point in Points()
        int nPoints; // a primitive's point count
    };

    DuctLastLayout() = default;
    DuctLastLayout(const DuctLastLayout&) = delete;
    DuctLastLayout& operator=(const DuctLastLayout&) = delete;

    // Whether the steps stand for a layout of the run as it is: it holds every value as the last
    // layout left it, no outline was laid out since, and that layout had found the same values
    // before it ran, so laying it out again would write and draw nothing else.
    bool IsCurrent(const TorvaDuct& run) const;

    // A layout of the run begins: its values are kept and the steps start again.
    void Begin(const TorvaDuct& run);
    void AddLeg(int iLeg);
    void AddPath();
    void AddPolyline(int nPoints, const AcGePoint3d* pPoints);
    void AddArc(const AcGePoint3d& ptStart, const AcGePoint3d& ptOn, const AcGePoint3d& ptEnd);
    // The layout has run: its steps stand for the next displays when it left the values as it
    // found them.
    void End(const TorvaDuct& run);
    // The next display lays the run out.
    void Forget() { m_bCurrent = false; }

    const std::vector<Step>& Steps() const { return m_steps; }
    const AcGePoint3d* Points() const { return m_points.data(); }

private:
    static std::size_t BytesOf(const TorvaDuct& run);
    bool HoldsValuesOf(const TorvaDuct& run) const;

    std::vector<unsigned char> m_values;
    std::vector<Step> m_steps;
    std::vector<AcGePoint3d> m_points;
    unsigned long long m_uOutlineGeneration = 0;
    bool m_bCurrent = false;
};
