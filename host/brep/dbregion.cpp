// AcDbRegion: a planar face bounded by one closed loop of curves. The modeller module's side of
// the class (its members in hostkit hand on to these, brep/brepmodule.h).
#include <memory>
#include "brep/brepbody.h"
#include "ed/ed.h"

using namespace hostbrep;

Acad::ErrorStatus AcDbRegion::modellerCreateFromCurves(const AcDbVoidPtrArray& curveSegments, AcDbVoidPtrArray& regions)
{
    if (curveSegments.isEmpty())
        return Acad::eInvalidInput;
    std::vector<std::unique_ptr<HostBody>> bodies;
    const Acad::ErrorStatus es = guarded([&]() {
        std::vector<TopoDS_Edge> edges;
        for (int i = 0; i < curveSegments.length(); ++i) {
            const auto* ent = static_cast<const AcDbEntity*>(curveSegments[i]);
            if (ent == nullptr)
                return Acad::eInvalidInput;
            const Acad::ErrorStatus curveEs = curveEdges(ent, edges);
            // A curve that has shrunk to a point bounds nothing; it is passed over.
            if (curveEs != Acad::eOk && curveEs != Acad::eDegenerateGeometry)
                return curveEs;
        }
        std::vector<TopoDS_Wire> wires;
        const Acad::ErrorStatus loopEs = closedWires(edges, wires);
        if (loopEs != Acad::eOk)
            return loopEs;
        for (const TopoDS_Wire& wire : wires) {
            // Whether the face encloses anything: the one integration of its area also gives
            // the centre that sweeps and revolves of the region need, and the body keeps it.
            std::unique_ptr<HostBody> body;
            double area = 0.0;
            const Acad::ErrorStatus faceEs = makeRegionFace(wire, body, area);
            if (faceEs != Acad::eOk)
                return faceEs;
            if (!(area > 1e-12))
                return Acad::eDegenerateGeometry;
            bodies.push_back(std::move(body));
        }
        return Acad::eOk;
    });
    if (es != Acad::eOk)
        return es;
    // Nothing is handed out until every loop has made its region.
    for (std::unique_ptr<HostBody>& body : bodies) {
        auto* region = new AcDbRegion;
        region->m_pBody = std::move(body);
        regions.append(region);
    }
    return Acad::eOk;
}

bool AcDbRegion::modellerIsNull() const
{
    assertReadEnabled();
    return m_pBody == nullptr || m_pBody->isNull();
}

Acad::ErrorStatus AcDbRegion::modellerGetArea(double& area) const
{
    assertReadEnabled();
    if (m_pBody == nullptr || m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!m_pBody->usable())
        return Acad::eGeneralModelingFailure;
    return m_pBody->area(area) ? Acad::eOk : Acad::eGeneralModelingFailure;
}

Acad::ErrorStatus AcDbRegion::modellerGetPlane(AcGePoint3d& origin, AcGeVector3d& normal) const
{
    assertReadEnabled();
    if (m_pBody == nullptr || m_pBody->isNull())
        return Acad::eInvalidInput;
    if (!m_pBody->usable())
        return Acad::eGeneralModelingFailure;
    return guarded([&]() {
        TopoDS_Face face;
        gp_Pnt c;
        gp_Dir n;
        if (!profileFrame(*m_pBody, face, c, n))
            return Acad::eNonPlanarEntity;
        origin.set(c.X(), c.Y(), c.Z());
        normal.set(n.X(), n.Y(), n.Z());
        return Acad::eOk;
    });
}

Adesk::Boolean AcDbRegion::modellerWorldDraw(AcGiWorldDraw* mode)
{
    assertReadEnabled();
    drawBody(m_pBody.get(), mode, this);
    return Adesk::kTrue;
}

void AcDbRegion::modellerList() const
{
    AcDbEntity::list();
    double area = 0.0;
    if (getArea(area) == Acad::eOk)
        acutPrintf(ACRX_T("                  Area: %f\n"), area);
}

Acad::ErrorStatus AcDbRegion::modellerWriteKeptGeometry(AcDbDwgFiler* filer) const
{
    return writeBody(filer, m_pBody.get());
}

Acad::ErrorStatus AcDbRegion::modellerReadKeptGeometry(AcDbDwgFiler* filer) { return readBody(filer, m_pBody); }

Acad::ErrorStatus AcDbRegion::modellerTransformKeptGeometry(const AcGeMatrix3d& xform)
{
    return transformBody(m_pBody.get(), xform);
}

bool AcDbRegion::modellerKeptGeometryExtents(AcDbExtents& extents) const { return bodyExtents(m_pBody.get(), extents); }

void AcDbRegion::modellerKeepFileGraphics(std::vector<Adesk::UInt8>& graphics)
{
    if (m_pBody != nullptr)
        m_pBody->keepFileGraphics(graphics, colorIndex(), layer());
}
