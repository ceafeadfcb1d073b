// The class a record belongs to as the drawing knows it, proxies included.
#include "recordclass.h"

#include "db/dbobject.h"
#include "text/codepage.h"
#if __has_include("db/dbproxy.h")
#include "db/dbproxy.h"
#define DUCTHOST_HAVE_PROXY 1
#endif

RecordClass recordClassOf(const AcRxClass* cls)
{
    RecordClass rc;
    if (cls == nullptr)
        return rc;
    rc.name = hostWideToUtf8(cls->name());
    rc.dxfName = hostWideToUtf8(cls->dxfName());
    rc.appName = hostWideToUtf8(cls->appName());
    return rc;
}

RecordClass recordClassOf(const AcDbObject* obj)
{
#ifdef DUCTHOST_HAVE_PROXY
    if (const AcDbProxyEntity* pe = AcDbProxyEntity::cast(obj)) {
        return {hostWideToUtf8(pe->originalClassName()), hostWideToUtf8(pe->originalDxfName()),
                hostWideToUtf8(pe->applicationDescription()), true};
    }
    if (const AcDbProxyObject* po = AcDbProxyObject::cast(obj)) {
        return {hostWideToUtf8(po->originalClassName()), hostWideToUtf8(po->originalDxfName()),
                hostWideToUtf8(po->applicationDescription()), true};
    }
#endif
    return recordClassOf(obj->isA());
}
