// The host's database classes as the class dictionary knows them; the file reader creates
// objects through the creation functions registered here.
#include "db/dbclasses.h"

#include <new>

#include "brep/dbsol3d.h"
#include "db/dbdatabase.h"
#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dbgroup.h"
#include "db/dbproxy.h"
#include "db/dbsymtb.h"

namespace {

template <typename T>
AcRxObject* hostCreate()
{
    try {
        return new T;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// One row of the class table. The parent is given by name and not by pointer, so it has to be
// registered by the time its child's row is reached.
struct HostDbClass {
    const ACHAR* name;
    const ACHAR* parent;
    const ACHAR* dxfName;
    // Null for a class that cannot be created through the dictionary.
    AcRxPseudoConstructor create;
};

} // namespace

// To add a class, put its row below its parent's and give it hostCreate if the file reader is to
// create it. The DXF name does not identify a class: AcDbProxyObject and AcDbProxyGroup share one,
// and several abstract classes have an empty one.
void hostRegisterDbClasses()
{
    // Parents before children; abstract bases and proxies have no creation function.
    static const HostDbClass classes[] = {
        {ACRX_T("AcDbDatabase"), ACRX_T("AcRxObject"), ACRX_T(""), nullptr},
        {ACRX_T("AcDbObject"), ACRX_T("AcRxObject"), ACRX_T(""), nullptr},
        {ACRX_T("AcDbEntity"), ACRX_T("AcDbObject"), ACRX_T(""), nullptr},
        {ACRX_T("AcDbDictionary"), ACRX_T("AcDbObject"), ACRX_T("DICTIONARY"), hostCreate<AcDbDictionary>},
        {ACRX_T("AcDbGroup"), ACRX_T("AcDbObject"), ACRX_T("GROUP"), hostCreate<AcDbGroup>},
        {ACRX_T("AcDbSymbolTableRecord"), ACRX_T("AcDbObject"), ACRX_T(""), nullptr},
        {ACRX_T("AcDbBlockTable"), ACRX_T("AcDbObject"), ACRX_T("BLOCK_TABLE"), hostCreate<AcDbBlockTable>},
        {ACRX_T("AcDbBlockTableRecord"), ACRX_T("AcDbSymbolTableRecord"), ACRX_T("BLOCK_RECORD"),
         hostCreate<AcDbBlockTableRecord>},
        {ACRX_T("AcDbTextStyleTableRecord"), ACRX_T("AcDbSymbolTableRecord"), ACRX_T("STYLE"),
         hostCreate<AcDbTextStyleTableRecord>},
        {ACRX_T("AcDbProxyObject"), ACRX_T("AcDbObject"), ACRX_T("ACAD_PROXY_OBJECT"), nullptr},
        {ACRX_T("AcDbProxyEntity"), ACRX_T("AcDbEntity"), ACRX_T("ACAD_PROXY_ENTITY"), nullptr},
        {ACRX_T("AcDbProxyGroup"), ACRX_T("AcDbGroup"), ACRX_T("ACAD_PROXY_OBJECT"), nullptr},
        {ACRX_T("AcDbPoint"), ACRX_T("AcDbEntity"), ACRX_T("POINT"), hostCreate<AcDbPoint>},
        {ACRX_T("AcDbFace"), ACRX_T("AcDbEntity"), ACRX_T("3DFACE"), hostCreate<AcDbFace>},
        {ACRX_T("AcDbCurve"), ACRX_T("AcDbEntity"), ACRX_T(""), nullptr},
        {ACRX_T("AcDbLine"), ACRX_T("AcDbCurve"), ACRX_T("LINE"), hostCreate<AcDbLine>},
        {ACRX_T("AcDbArc"), ACRX_T("AcDbCurve"), ACRX_T("ARC"), hostCreate<AcDbArc>},
        {ACRX_T("AcDbCircle"), ACRX_T("AcDbCurve"), ACRX_T("CIRCLE"), hostCreate<AcDbCircle>},
        {ACRX_T("AcDbEllipse"), ACRX_T("AcDbCurve"), ACRX_T("ELLIPSE"), hostCreate<AcDbEllipse>},
        {ACRX_T("AcDbPolyline"), ACRX_T("AcDbCurve"), ACRX_T("LWPOLYLINE"), hostCreate<AcDbPolyline>},
        {ACRX_T("AcDbSpline"), ACRX_T("AcDbCurve"), ACRX_T("SPLINE"), hostCreate<AcDbSpline>},
        {ACRX_T("AcDbText"), ACRX_T("AcDbEntity"), ACRX_T("TEXT"), hostCreate<AcDbText>},
        {ACRX_T("AcDbLeader"), ACRX_T("AcDbCurve"), ACRX_T("LEADER"), hostCreate<AcDbLeader>},
        {ACRX_T("AcDbRegion"), ACRX_T("AcDbEntity"), ACRX_T("REGION"), hostCreate<AcDbRegion>},
        {ACRX_T("AcDb3dSolid"), ACRX_T("AcDbEntity"), ACRX_T("3DSOLID"), hostCreate<AcDb3dSolid>},
        {ACRX_T("AcDbSweptSurface"), ACRX_T("AcDbEntity"), ACRX_T("SWEPTSURFACE"), hostCreate<AcDbSweptSurface>},
    };
    // Rows are registered from top to bottom, which is what makes their order matter. When the
    // AcDbLine row is reached, its parent AcDbCurve is already known, and so are AcDbEntity and
    // AcDbObject above that.
    for (const HostDbClass& c : classes)
        newAcRxClass(c.name, c.parent, 0, 0, 0, c.create, c.dxfName, ACRX_T("Host"));
}
