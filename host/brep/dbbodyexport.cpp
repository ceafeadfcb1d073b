// Several solids and surfaces into one STEP or STL file: their bodies gathered in one compound
// and written by the modeller's exporters.
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include "brep/brepbody.h"

namespace {

// Null for an entity of another kind; the export loop then passes over it just as it does a null
// entry.
const AcDbBody* bodyOf(const AcDbEntity* ent)
{
    if (const AcDb3dSolid* solid = AcDb3dSolid::cast(ent))
        return solid->body();
    if (const AcDbSweptSurface* surface = AcDbSweptSurface::cast(ent))
        return surface->body();
    return nullptr;
}

} // namespace

Acad::ErrorStatus acdbExportBodies(const AcArray<const AcDbEntity*>& entities, AcDbBodyExportFormat format,
                                   const char* path)
{
    if (path == nullptr || *path == '\0')
        return Acad::eInvalidInput;
    return hostbrep::guarded([&]() {
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        int count = 0;
        for (int i = 0; i < entities.length(); ++i) {
            const AcDbBody* body = entities[i] != nullptr ? bodyOf(entities[i]) : nullptr;
            // Entries skipped here are not reported: with two good solids and a line, both solids
            // are written and the answer is the exporter's own. usable() comes last because its
            // first call on a body runs the full check, whose verdict it then keeps.
            if (body == nullptr || body->isNull() || !body->usable())
                continue;
            builder.Add(compound, body->shape());
            ++count;
        }
        // The count decides, since MakeCompound gives a non-null compound even when nothing was
        // added to it.
        if (count == 0)
            return Acad::eInvalidInput;
        return format == AcDbBodyExportFormat::kStep ? hostbrep::exportStep(compound, path)
                                                     : hostbrep::exportStl(compound, path);
    });
}
