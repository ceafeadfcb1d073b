// FitMesh: points, transforms and record.
#include "fittings/fitmesh.h"

#include <memory>
#include <vector>

#include "core/filing.h"
#include "fittings/fitframe.h"

namespace {

// A character code as a signed or unsigned 8-bit character may have been written.
bool IsCharCode(Adesk::Int32 iCode) { return iCode >= -128 && iCode <= 255; }

} // namespace

FitMesh::FitMesh() : type('S'), kind('M'), points(nullptr), count(0) {}

FitMesh::FitMesh(const FitMesh& other) : FitMesh() { *this = other; }

FitMesh& FitMesh::operator=(const FitMesh& other)
{
    if (this == &other)
        return *this;
    SetSize(other.count, other.kind, other.type);
    for (Adesk::Int32 i = 0; i < count; ++i)
        points[i] = other.points[i];
    return *this;
}

FitMesh::~FitMesh() { delete[] points; }

AcGePoint3d* FitMesh::SetSize(Adesk::Int32 iCount, char chKind, char chType)
{
    delete[] points;
    points = nullptr;
    count = 0;
    if (iCount > 0) {
        points = new AcGePoint3d[static_cast<std::size_t>(iCount)];
        count = iCount;
    }
    kind = chKind;
    type = chType;
    return points;
}

Acad::ErrorStatus FitMesh::DwgOut(AcDbDwgFiler* filer) const
{
    // Character codes as the character type promotes them (signed, as old writers did).
    filer->writeInt32(type);
    filer->writeInt32(kind);
    filer->writeInt32(count);
    for (Adesk::Int32 i = 0; i < count; ++i)
        filer->writePoint3d(points[i]);
    return filer->filerStatus();
}

Acad::ErrorStatus FitMesh::DwgIn(AcDbDwgFiler* filer)
{
    Adesk::Int32 iType = 0;
    Adesk::Int32 iKind = 0;
    Adesk::Int32 iCount = 0;
    filer->readInt32(&iType);
    filer->readInt32(&iKind);
    filer->readInt32(&iCount);
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    if (!IsCharCode(iType) || !IsCharCode(iKind))
        return DwgMarkDamaged(filer);
    // An odd count is kept: SetSize allows it, and a strip draws only its whole columns.
    if (iCount < 0)
        return DwgMarkDamaged(filer);

    // A count a record of this size can hold is read straight into the mesh's new array; a
    // larger one (only a damaged record has it) is gathered first, so that it fails at the
    // first missing point instead of allocating for it.
    constexpr Adesk::Int32 kDirectCount = 4096;
    if (iCount <= kDirectCount) {
        std::unique_ptr<AcGePoint3d[]> aptRead(iCount > 0 ? new AcGePoint3d[static_cast<std::size_t>(iCount)]
                                                          : nullptr);
        for (Adesk::Int32 i = 0; i < iCount; ++i)
            if (filer->readPoint3d(&aptRead[static_cast<std::size_t>(i)]) != Acad::eOk ||
                filer->filerStatus() != Acad::eOk)
                return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : DwgMarkDamaged(filer);
        SetSize(0, static_cast<char>(iKind), static_cast<char>(iType));
        points = aptRead.release();
        count = iCount;
        return filer->filerStatus();
    }
    std::vector<AcGePoint3d> aptRead;
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        AcGePoint3d pt;
        if (filer->readPoint3d(&pt) != Acad::eOk || filer->filerStatus() != Acad::eOk)
            return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : DwgMarkDamaged(filer);
        aptRead.push_back(pt);
    }
    SetSize(iCount, static_cast<char>(iKind), static_cast<char>(iType));
    for (Adesk::Int32 i = 0; i < count; ++i)
        points[i] = aptRead[static_cast<std::size_t>(i)];
    return filer->filerStatus();
}

void FitMesh::SetPoint(int iRow, int iColumn, double dX, double dY, double dZ)
{
    if (points == nullptr || iRow < 0 || iRow > 1 || iColumn < 0)
        return;
    const long long iIndex = iRow + 2LL * iColumn;
    if (iIndex >= count)
        return;
    points[iIndex].set(dX, dY, dZ);
}

void FitMesh::TransformBy(const AcGeMatrix3d& xform)
{
    for (Adesk::Int32 i = 0; i < count; ++i)
        points[i].transformBy(xform);
}

void FitMesh::TransformByFrame(const FitFrame& frame)
{
    for (Adesk::Int32 i = 0; i < count; ++i) {
        const CVector pt = frame.TransformPoint(points[i].x, points[i].y, points[i].z);
        points[i].set(pt.x, pt.y, pt.z);
    }
}
