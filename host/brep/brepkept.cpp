// The geometry kept for solids, regions and swept surfaces, reached from the base entity.
#include "brep/dbsol3d.h"
#include "db/dbkeptgeometry.h"

Acad::ErrorStatus HostKeptGeometry::write(const AcDbEntity* ent, AcDbDwgFiler* filer)
{
    if (const auto* solid = dynamic_cast<const AcDb3dSolid*>(ent))
        return solid->hostWriteKeptGeometry(filer);
    if (const auto* region = dynamic_cast<const AcDbRegion*>(ent))
        return region->hostWriteKeptGeometry(filer);
    return Acad::eOk; // a swept surface files its body in its own fields
}

Acad::ErrorStatus HostKeptGeometry::read(AcDbEntity* ent, AcDbDwgFiler* filer)
{
    if (auto* solid = dynamic_cast<AcDb3dSolid*>(ent))
        return solid->hostReadKeptGeometry(filer);
    if (auto* region = dynamic_cast<AcDbRegion*>(ent))
        return region->hostReadKeptGeometry(filer);
    return Acad::eOk;
}

Acad::ErrorStatus HostKeptGeometry::transform(AcDbEntity* ent, const AcGeMatrix3d& xform)
{
    if (auto* solid = dynamic_cast<AcDb3dSolid*>(ent))
        return solid->hostTransformKeptGeometry(xform);
    if (auto* region = dynamic_cast<AcDbRegion*>(ent))
        return region->hostTransformKeptGeometry(xform);
    return Acad::eOk; // a swept surface transforms its body in its own transformBy
}

bool HostKeptGeometry::extents(const AcDbEntity* ent, AcDbExtents& extents)
{
    if (const auto* solid = dynamic_cast<const AcDb3dSolid*>(ent))
        return solid->hostKeptGeometryExtents(extents);
    if (const auto* region = dynamic_cast<const AcDbRegion*>(ent))
        return region->hostKeptGeometryExtents(extents);
    if (const auto* surface = dynamic_cast<const AcDbSweptSurface*>(ent))
        return surface->hostKeptGeometryExtents(extents);
    return false;
}

bool HostKeptGeometry::keepsFileGraphics(const AcDbEntity* ent)
{
    return dynamic_cast<const AcDb3dSolid*>(ent) != nullptr || dynamic_cast<const AcDbRegion*>(ent) != nullptr ||
           dynamic_cast<const AcDbSweptSurface*>(ent) != nullptr;
}

void HostKeptGeometry::keepFileGraphics(AcDbEntity* ent, std::vector<Adesk::UInt8>& graphics)
{
    if (auto* solid = dynamic_cast<AcDb3dSolid*>(ent))
        solid->hostKeepFileGraphics(graphics);
    else if (auto* region = dynamic_cast<AcDbRegion*>(ent))
        region->hostKeepFileGraphics(graphics);
    else if (auto* surface = dynamic_cast<AcDbSweptSurface*>(ent))
        surface->hostKeepFileGraphics(graphics);
}
