// Storage behind a duct run's section outlines and elbow triples.
#include "ductrun/ductoutlines.h"

#include <algorithm>

namespace {

// Out-of-range reads return references to this point and to the outline below, so both need static
// storage; a local would dangle.
const AcGePoint3d kNotLaidOut;
const DuctSectionOutlines::Outline kNoOutline{};

} // namespace

const AcGePoint3d& DuctSectionOutlines::Outline::operator[](int iCorner) const
{
    return iCorner >= 0 && iCorner < kCorners ? corner[iCorner] : kNotLaidOut;
}

const DuctSectionOutlines::Outline& DuctSectionOutlines::Leg::operator[](int iSection) const
{
    // The limit is the block's capacity, not the last laid-out count: after layouts of 10 and then
    // 4 sections, indices 4 to 9 still read the older outlines.
    return iSection >= 0 && iSection < m_iHeld ? m_pOutlines[iSection] : kNoOutline;
}

DuctSectionOutlines::Leg DuctSectionOutlines::operator[](int iLeg) const
{
    if (iLeg < 0 || iLeg >= static_cast<int>(m_blocks.size()))
        return Leg(nullptr, 0);
    const Block& block = m_blocks[static_cast<std::size_t>(iLeg)];
    // The leg borrows the block's array, so a later LayOut that grows this leg frees the storage
    // under it.
    return Leg(block.pOutlines.get(), block.iCapacity);
}

DuctSectionOutlines::Outline* DuctSectionOutlines::LayOut(int iLeg, int iCount)
{
    if (iLeg < 0 || iLeg >= kLegs)
        return nullptr;
    iCount = std::clamp(iCount, 0, kSections);
    if (iLeg >= static_cast<int>(m_blocks.size())) {
        // Exactly as many legs as laid out: the display lays out legs 0 and 1 only.
        m_blocks.reserve(static_cast<std::size_t>(iLeg) + 1);
        m_blocks.resize(static_cast<std::size_t>(iLeg) + 1);
    }
    Block& block = m_blocks[static_cast<std::size_t>(iLeg)];
    if (block.iCapacity < iCount) {
        // Outlines kept from earlier layouts stay readable until overwritten.
        std::unique_ptr<Outline[]> pGrown(new Outline[static_cast<std::size_t>(iCount)]);
        std::copy(block.pOutlines.get(), block.pOutlines.get() + block.iCapacity, pGrown.get());
        block.pOutlines = std::move(pGrown);
        block.iCapacity = iCount;
    }
    block.iLaidOut = iCount;
    ++m_uGeneration;
    return block.pOutlines.get();
}

int DuctSectionOutlines::LaidOut(int iLeg) const
{
    if (iLeg < 0 || iLeg >= static_cast<int>(m_blocks.size()))
        return 0;
    return m_blocks[static_cast<std::size_t>(iLeg)].iLaidOut;
}

const DuctSectionOutlines::Outline* DuctSectionOutlines::LaidOutOutlines(int iLeg) const
{
    // A zero count also covers a leg index out of range, so the indexing below needs no check of
    // its own.
    if (LaidOut(iLeg) == 0)
        return nullptr;
    return m_blocks[static_cast<std::size_t>(iLeg)].pOutlines.get();
}

std::size_t DuctSectionOutlines::HeldBytes() const
{
    std::size_t nBytes = m_blocks.capacity() * sizeof(Block);
    for (const Block& block : m_blocks)
        nBytes += static_cast<std::size_t>(block.iCapacity) * sizeof(Outline);
    return nBytes;
}

const AcGePoint3d& DuctElbowPoints::operator[](int i) const
{
    return i >= 0 && i < static_cast<int>(m_points.size()) ? m_points[static_cast<std::size_t>(i)] : kNotLaidOut;
}

AcGePoint3d& DuctElbowPoints::operator[](int i)
{
    if (i < 0 || i >= kPoints)
        return m_ptScratch;
    if (i >= static_cast<int>(m_points.size())) {
        // Rounds up to whole triples: point 7 gives 7 / 3 + 1 = 3 triples, so 9 points.
        const std::size_t nPoints = static_cast<std::size_t>(i / 3 + 1) * 3;
        m_points.reserve(nPoints);
        m_points.resize(nPoints);
    }
    // The reference lasts only until a later write access grows the vector.
    return m_points[static_cast<std::size_t>(i)];
}
