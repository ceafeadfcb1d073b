// The class a record belongs to as the drawing knows it, proxies included.
#include "recordclass.h"

#include "db/dbproxy.h"
#include "text/codepage.h"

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
    // A proxy keeps the class table entry its record was filed under.
    if (const HostProxyContent* content = hostProxyContentOf(obj)) {
        const HostFileClass& fc = content->fileClass;
        return {hostWideToUtf8(fc.name), hostWideToUtf8(fc.dxfName), hostWideToUtf8(fc.appName), true};
    }
    return recordClassOf(obj->isA());
}

bool isCustomClass(const RecordClass& rc)
{
    // The host registers its own classes under the application name "Host".
    return rc.proxy || rc.appName != "Host";
}
