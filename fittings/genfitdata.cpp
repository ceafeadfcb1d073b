// The geometry of a generic fitting: lists, deep copies and the mesh builder.
#include "fittings/genfitdata.h"

#include <memory>

#include "fittings/ownedlist.h"

namespace {

// The character at `iIndex`, or NUL when the text is shorter (never reads past its end).
char CharAt(const char* pszText, int iIndex)
{
    // Walks the text because its length is unknown: for "ABC" and index 5 the loop meets the
    // terminator at i = 3 and answers NUL.
    for (int i = 0; i < iIndex; ++i)
        if (pszText[i] == '\0')
            return '\0';
    return pszText[iIndex];
}

} // namespace

Adesk::Int32 FitConnectorSet::Entries() const { return list.Entries(); }

GenFitDataBase::GenFitDataBase() : kind(0) {}
GenFitDataBase::~GenFitDataBase() = default;
void GenFitDataBase::AddConnector(const NyFitConnector& /*connector*/) {}
void GenFitDataBase::AddVane(const FitVane& /*vane*/) {}
void GenFitDataBase::Reserved(void* /*pArg*/) {}
void GenFitDataBase::BuildMeshes(char /*chSkip*/, const char* /*pszKinds*/, const char* /*pszTypes*/,
                                 const char* /*pszSkipFlags*/, const short* /*aiCounts*/,
                                 const FitMeshSection* const* /*aTable*/, double /*dDivisor*/)
{
}

GenFitData::GenFitData() = default;

GenFitData::GenFitData(const GenFitData& other) : GenFitDataBase(other) { *this = other; }

GenFitData& GenFitData::operator=(const GenFitData& other)
{
    // Self-assignment must stop here, since DeleteAll would destroy the very elements about to be
    // copied.
    if (this == &other)
        return *this;
    // Copies kind and both side tables; the lists belong to this class and follow below.
    GenFitDataBase::operator=(other);
    // Clears the old elements first, because AppendCopies adds to what the list already holds.
    DeleteAll();
    AppendCopies(connectors.list, other.connectors.list);
    AppendCopies(vanes, other.vanes);
    AppendCopies(meshes, other.meshes);
    AppendCopies(outlinePoints, other.outlinePoints);
    return *this;
}

GenFitData::~GenFitData() { DeleteAll(); }

void GenFitData::DeleteAll()
{
    vanes.ClearAndDestroy();
    meshes.ClearAndDestroy();
    connectors.list.ClearAndDestroy();
    outlinePoints.ClearAndDestroy();
}

namespace {

template <class T>
void MoveElements(NyTPtrDList<T>& target, NyTPtrDList<T>& source)
{
    target.TakeAll(source);
}

} // namespace

void GenFitData::TakeGeometryFrom(GenFitData& source)
{
    // Taking from itself would delete the elements before they could be moved.
    if (this == &source)
        return;
    DeleteAll();
    // The side tables are copied by value, so the source keeps its own values there; only its
    // lists are emptied.
    for (int i = 0; i < 7; ++i) {
        aptSide1[i] = source.aptSide1[i];
        aptSide2[i] = source.aptSide2[i];
    }
    MoveElements(connectors.list, source.connectors.list);
    MoveElements(vanes, source.vanes);
    MoveElements(meshes, source.meshes);
    MoveElements(outlinePoints, source.outlinePoints);
}

void GenFitData::AddConnector(const NyFitConnector& connector)
{
    // The list gets its own heap copy, so the caller's connector may go out of scope afterwards.
    InsertOwned(connectors.list, new NyFitConnector(connector));
}

void GenFitData::AddVane(const FitVane& vane) { InsertOwned(vanes, new FitVane(vane)); }

void GenFitData::AddPoint(double dX, double dY) { InsertOwned(outlinePoints, new CVector(dX, dY, 0.0)); }

// A side with no sections, a skip flag equal to `chSkip` or no section table is left out.
// Missing texts or counts, or a zero divisor, build nothing.
void GenFitData::BuildMeshes(char chSkip, const char* pszKinds, const char* pszTypes, const char* pszSkipFlags,
                             const short* aiCounts, const FitMeshSection* const* aTable, double dDivisor)
{
    if (!pszKinds || !pszTypes || !pszSkipFlags || !aiCounts || !aTable || dDivisor == 0.0)
        return;
    for (int iSide = 1; iSide <= kFitMeshSides; ++iSide) {
        const int iSections = aiCounts[iSide];
        if (iSections <= 0 || CharAt(pszSkipFlags, iSide) == chSkip || !aTable[iSide])
            continue;
        const char chKind = CharAt(pszKinds, iSide);
        const char chType = CharAt(pszTypes, iSide);
        const FitMeshSection* aSections = aTable[iSide];
        const bool bRing = chType == 'R';

        std::unique_ptr<FitMesh> pMesh(new FitMesh);
        if (chKind == 'P') {
            AcGePoint3d* apt = pMesh->SetSize(2 * iSections, chKind, chType);
            for (int l = 1; l <= iSections; ++l) {
                const double* dRow0 = aSections[l].ptRow0;
                const double* dRow1 = aSections[l].ptRow1;
                apt[l - 1].set(dRow0[0] / dDivisor, dRow0[1] / dDivisor, dRow0[2] / dDivisor);
                apt[2 * iSections - l].set(dRow1[0] / dDivisor, dRow1[1] / dDivisor, dRow1[2] / dDivisor);
            }
        } else {
            pMesh->SetSize(2 * iSections + (bRing ? 2 : 0), chKind, chType);
            for (int l = 1; l <= iSections + (bRing ? 1 : 0); ++l) {
                // The ring's closing column repeats section 1.
                const FitMeshSection& section = aSections[l <= iSections ? l : 1];
                pMesh->SetPoint(0, l - 1, section.ptRow0[0] / dDivisor, section.ptRow0[1] / dDivisor,
                                section.ptRow0[2] / dDivisor);
                pMesh->SetPoint(1, l - 1, section.ptRow1[0] / dDivisor, section.ptRow1[1] / dDivisor,
                                section.ptRow1[2] / dDivisor);
            }
        }
        InsertOwned(meshes, pMesh.release());
    }
}
