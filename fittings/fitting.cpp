// SAFitting: the fitting entity base.
#include "fittings/fitting.h"

#include "core/nystring.h"
#include "gi/gi.h"

// Draws a fitting's placement block and supplies neutral defaults for the operations that derived
// fittings replace. worldDraw works from m_frame alone, turning its vectors into host types
// through ToPoint and ToVector, and labels the block with whatever TypeCode answers. That call is
// virtual, so a derived class changes the letter without redrawing the block.
NY_DEFINE_MEMBERS(SAFitting, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

namespace {

AcGePoint3d ToPoint(const CVector& vec) { return AcGePoint3d(vec.x, vec.y, vec.z); }

AcGeVector3d ToVector(const CVector& vec) { return AcGeVector3d(vec.x, vec.y, vec.z); }

void DrawSegment(AcGiWorldDraw* mode, const AcGePoint3d& ptFrom, const AcGePoint3d& ptTo)
{
    const AcGePoint3d aptLine[2] = {ptFrom, ptTo};
    mode->geometry().polyline(2, aptLine);
}

} // namespace

SAFitting::SAFitting() = default;
SAFitting::~SAFitting() = default;

Adesk::Boolean SAFitting::worldDraw(AcGiWorldDraw* mode)
{
    const AcGePoint3d ptPos = ToPoint(m_frame.pos);
    const AcGeVector3d vecWidth = ToVector(m_frame.widthAxis);
    const AcGeVector3d vecDir = ToVector(m_frame.dir);
    const AcGeVector3d vecDepth = ToVector(m_frame.depthAxis);
    const double dHalfWidth = m_frame.width / 2.0;
    const double dHalfDepth = m_frame.depth / 2.0;

    DrawSegment(mode, ptPos, ptPos + m_frame.length * vecDir);
    DrawSegment(mode, ptPos, ptPos + dHalfWidth * vecWidth);
    DrawSegment(mode, ptPos, ptPos - dHalfWidth * vecWidth);
    DrawSegment(mode, ptPos, ptPos + dHalfDepth * vecDepth);

    // The label sits on the side of pos that has no depth line: with depth 10 it starts 5 units
    // against depthAxis and 2 units along dir.
    const AcGePoint3d ptText = ptPos - dHalfDepth * vecDepth + 2.0 * vecDir;
    mode->geometry().text(ptText, -vecDepth, vecDir, 2.0, 1.0, 0.0, NarrowToWide(TypeCode()));
    return true;
}

Acad::ErrorStatus SAFitting::dwgInFields(AcDbDwgFiler* /*filer*/) { return Acad::eOk; }

Acad::ErrorStatus SAFitting::dwgOutFields(AcDbDwgFiler* /*filer*/) const { return Acad::eOk; }

const char* SAFitting::TypeCode() const { return "F"; }
