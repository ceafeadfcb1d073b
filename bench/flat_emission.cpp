// The reference of a duct run's redraw, compiled apart from the harness.
#include "flat_emission.h"

#include "db/dbcolor.h"

void EmitFlat(const FlatDrawing& flat, AcGiWorldDraw& draw)
{
    for (const FlatCall& call : flat.calls) {
        draw.subEntityTraits().setColor(AcDb::kColorByLayer);
        const AcGePoint3d* p = flat.points.data() + call.iFirst;
        if (call.bArc)
            draw.geometry().circularArc(p[0], p[1], p[2], AcGi::kAcGiArcSimple);
        else
            draw.geometry().polyline(static_cast<Adesk::UInt32>(call.nPoints), p, nullptr, -1);
    }
}
