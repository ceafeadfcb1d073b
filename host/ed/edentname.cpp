// Entity names (ads_name) for object ids, and deleting an entity by its name.
#include <cstdint>
#include <mutex>
#include <set>

#include "db/dbdatabase.h"
#include "ed/ed.h"

namespace {

// Names handed out so far. A name is only turned back into an id when this host issued it,
// so a made-up or stale name is refused instead of being followed as a pointer.
std::mutex g_namesLock;
std::set<AcDbStub*> g_issued;

} // namespace

int acdbGetAdsName(ads_name& objName, AcDbObjectId objId)
{
    objName[0] = 0;
    objName[1] = 0;
    if (objId.isNull())
        return RTERROR;
    {
        std::lock_guard<std::mutex> lock(g_namesLock);
        g_issued.insert(objId.stub());
    }
    objName[0] = static_cast<Adesk::Int64>(reinterpret_cast<std::uintptr_t>(objId.stub()));
    return RTNORM;
}

int acdbGetObjectId(AcDbObjectId& objId, const ads_name objName)
{
    objId.setNull();
    if (objName == nullptr || objName[0] == 0 || objName[1] != 0)
        return RTERROR;
    auto* stub = reinterpret_cast<AcDbStub*>(static_cast<std::uintptr_t>(objName[0]));
    {
        std::lock_guard<std::mutex> lock(g_namesLock);
        if (g_issued.count(stub) == 0)
            return RTERROR;
    }
    objId = AcDbObjectId(stub);
    return RTNORM;
}

int acdbEntDel(const ads_name ent)
{
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != RTNORM)
        return RTERROR;
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite) != Acad::eOk || obj == nullptr)
        return RTERROR;
    const Acad::ErrorStatus es = obj->erase();
    obj->close();
    return es == Acad::eOk ? RTNORM : RTERROR;
}
