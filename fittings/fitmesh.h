// FitMesh: one shell of a fitting, a closed polygon (kind 'P') or a two-row strip of points.
#pragma once
#include "db/dbfiler.h"
#include "ge/ge.h"
#include "rx/adesk.h"

class AcGiWorldDraw;
struct FitFrame;

class FitMesh {
public:
    FitMesh();
    FitMesh(const FitMesh& other);
    FitMesh& operator=(const FitMesh& other);

    // Own virtual operations; their order is an interface other modules are compiled against.
    virtual ~FitMesh();
    // Replaces the points by `iCount` points at the origin (none for a count below 1) and
    // stores the three values. Returns the array (null when empty).
    virtual AcGePoint3d* SetSize(Adesk::Int32 iCount, char chKind, char chType);
    virtual Acad::ErrorStatus DwgOut(AcDbDwgFiler* filer) const;
    // A negative count marks the record damaged; the mesh is changed only when the whole
    // record was read.
    virtual Acad::ErrorStatus DwgIn(AcDbDwgFiler* filer);
    // The point of a strip's row (0 or 1) and column is at index row + 2 * column; positions
    // outside the array are ignored.
    virtual void SetPoint(int iRow, int iColumn, double dX, double dY, double dZ);
    virtual void TransformBy(const AcGeMatrix3d& xform);
    // Maps every point from fitting coordinates through the placement block.
    virtual void TransformByFrame(const FitFrame& frame);
    virtual void Draw(AcGiWorldDraw* mode);

    bool IsPolygon() const { return kind == 'P'; }

    char type;
    char kind;
    AcGePoint3d* points;
    Adesk::Int32 count;
};
