// Host side only: the geometry the host keeps for some of its entity classes.
#pragma once
#include <vector>
#include "db/dbentity.h"

// The geometry the host itself keeps for some of its entity classes (the modeller's body of a
// solid, region or swept surface), behind the base entity's filing, transform and extents, and
// the graphics a drawing file holds for such an entity, offered when it has been read (one that
// may be unable to draw itself takes them). Host side only and no virtual operation of the
// entity classes, so that a plug-in's classes derived from them refer to none of it. Defined with
// those classes (brep/); an entity of any other class keeps nothing.
struct HostKeptGeometry {
    static Acad::ErrorStatus write(const AcDbEntity* ent, AcDbDwgFiler* filer);
    static Acad::ErrorStatus read(AcDbEntity* ent, AcDbDwgFiler* filer);
    static Acad::ErrorStatus transform(AcDbEntity* ent, const AcGeMatrix3d& xform);
    static bool extents(const AcDbEntity* ent, AcDbExtents& extents);
    // Whether keepFileGraphics takes anything from `ent`: the reader copies the graphics for those only.
    static bool keepsFileGraphics(const AcDbEntity* ent);
    static void keepFileGraphics(AcDbEntity* ent, std::vector<Adesk::UInt8>& graphics);
};
