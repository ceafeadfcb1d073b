// The reference of a duct run's redraw, compiled apart from the harness.
#include "flat_emission.h"

#include "db/dbcolor.h"

void EmitFlat(const FlatDrawing& flat, AcGiWorldDraw& draw)
{
    // The traits and the geometry asked for once, as the least a drawer's user can do.
    AcGiSubEntityTraits& traits = draw.subEntityTraits();
    AcGiWorldGeometry& geometry = draw.geometry();
    for (const FlatCall& call : flat.calls) {
        traits.setColor(AcDb::kColorByLayer);
        const AcGePoint3d* p = flat.points.data() + call.iFirst;
        if (call.bArc)
            geometry.circularArc(p[0], p[1], p[2], AcGi::kAcGiArcSimple);
        else
            geometry.polyline(static_cast<Adesk::UInt32>(call.nPoints), p, nullptr, -1);
    }
}
