// Storage behind a duct run's section outlines and elbow triples: indexed like the fixed blocks
// the layout is written for, but holding only what a layout used.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "ge/gepnt3d.h"

// Section outlines of up to 100 legs of up to 100 sections, four corners each, read as
// outlines[leg][section][corner]. A leg's block is allocated by the first layout that needs it,
// exactly as large as that layout stores, and reused by every later one: a redraw of an
// unchanged run allocates nothing, and a run that was never drawn holds no block at all.
// Corners never laid out, and indices outside the limits, read as the origin.
class DuctSectionOutlines {
public:
    static constexpr int kLegs = 100;
    static constexpr int kSections = 100;
    static constexpr int kCorners = 4;

    struct Outline {
        AcGePoint3d corner[kCorners];
        const AcGePoint3d& operator[](int iCorner) const;
    };

    class Leg {
    public:
        const Outline& operator[](int iSection) const;

    private:
        friend class DuctSectionOutlines;
        Leg(const Outline* pOutlines, int iHeld) : m_pOutlines(pOutlines), m_iHeld(iHeld) {}
        const Outline* m_pOutlines;
        int m_iHeld;
    };

    DuctSectionOutlines() = default;
    DuctSectionOutlines(const DuctSectionOutlines&) = delete;
    DuctSectionOutlines& operator=(const DuctSectionOutlines&) = delete;

    Leg operator[](int iLeg) const;

    // Room for outlines 0 to iCount - 1 of leg iLeg (iCount capped at kSections), which the
    // caller fills; they become the leg's laid-out outlines. Null for a leg outside the limits.
    Outline* LayOut(int iLeg, int iCount);
    // How many outlines the last layout of the leg stored (0 when it was never laid out), and
    // those outlines in order (null when none).
    int LaidOut(int iLeg) const;
    const Outline* LaidOutOutlines(int iLeg) const;
    // Bytes of outline storage held, for the memory figures.
    std::size_t HeldBytes() const;
    // Counts the layouts stored so far (every LayOut that gave room), so that a reader can tell
    // whether any outline was laid out since it last looked.
    unsigned long long Generation() const { return m_uGeneration; }

private:
    struct Block {
        std::unique_ptr<Outline[]> pOutlines;
        int iCapacity = 0;
        int iLaidOut = 0;
    };
    std::vector<Block> m_blocks; // by leg index, as far as the highest leg laid out
    unsigned long long m_uGeneration = 0;
};

// The 50 elbow triples (start, corner, end of elbow k at points 3k, 3k + 1, 3k + 2), read and
// written as points[i] for i from 0 to 149. Storage covers the triples written so far, grown a
// triple at a time; points never written read as the origin.
class DuctElbowPoints {
public:
    static constexpr int kElbows = 50;
    static constexpr int kPoints = 3 * kElbows;

    DuctElbowPoints() = default;
    DuctElbowPoints(const DuctElbowPoints&) = delete;
    DuctElbowPoints& operator=(const DuctElbowPoints&) = delete;

    const AcGePoint3d& operator[](int i) const;
    // Grows the storage to the triple holding point i. An index outside 0 to 149 reaches a
    // scratch point that nothing reads, so no write lands outside the triples.
    AcGePoint3d& operator[](int i);
    // Triples held (written so far).
    int Held() const { return static_cast<int>(m_points.size() / 3); }
    std::size_t HeldBytes() const { return m_points.capacity() * sizeof(AcGePoint3d); }

private:
    std::vector<AcGePoint3d> m_points;
    AcGePoint3d m_ptScratch;
};
