// Audit of a database's references and of a drawing file's records.
#include "db/dbaudit.h"

#include <algorithm>
#include <cstring>

#include "db/dbimpl.h"
#include "db/dbproxy.h"
#include "db/dbtaggedfiler.h"

namespace {

bool isIdItem(AcDb::FilerItemType type)
{
    return type == AcDb::kItemSoftPointerId || type == AcDb::kItemHardPointerId ||
           type == AcDb::kItemSoftOwnershipId || type == AcDb::kItemHardOwnershipId;
}

// What a handle names: empty when it names a live object.
std::string targetProblem(const AcDbDatabaseImpl& db, Adesk::UInt64 handle)
{
    const AcDbStub* stub = db.findStub(handle);
    if (stub == nullptr || stub->object == nullptr)
        return "names handle " + AcDbHandle(handle).asHex() + ", which holds no object";
    if (stub->erased)
        return "names handle " + AcDbHandle(handle).asHex() + ", which was erased";
    return std::string();
}

std::u16string classNameOf(const AcDbObject* obj)
{
    if (const AcDbProxyContent* c = hostProxyContentOf(obj))
        return c->fileClass.name;
    const AcRxClass* cls = obj->isA();
    return cls != nullptr ? std::u16string(cls->name()) : std::u16string(u"?");
}

} // namespace

int acdbAuditDatabase(AcDbDatabase* db, AcDbFileReport& report)
{
    if (db == nullptr)
        return 0;
    const std::size_t before = report.problems.size();
    const AcDbDatabaseImpl& impl = *db->impl();
    for (const AcDbObjectId& id : db->allObjectIds()) {
        const AcDbObject* obj = hostObjectOf(id);
        AcDbHostReadAccess access(obj);
        const std::u16string cls = classNameOf(obj);
        const Adesk::UInt64 owner = obj->ownerId().handle().value();
        if (owner != 0)
            if (std::string why = targetProblem(impl, owner); !why.empty())
                report.problems.push_back({id.handle(), cls, "owner", why});
        AcDbTaggedFiler filer(AcDb::kFileFiler, db);
        if (obj->dwgOutFields(&filer) != Acad::eOk) {
            report.problems.push_back({id.handle(), cls, "", "the record cannot be written"});
            continue;
        }
        std::vector<AcDbFilerItem> items;
        std::string error;
        // A proxy's damaged record was reported when it was read; its sound items are still checked.
        if (!acdbDecodeTaggedRecord(filer.buffer(), items, error) && hostProxyContentOf(obj) == nullptr)
            report.problems.push_back({id.handle(), cls, "", error});
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!isIdItem(items[i].type))
                continue;
            Adesk::UInt64 handle = 0;
            std::memcpy(&handle, items[i].payload.data(), sizeof handle);
            if (handle == 0)
                continue;
            if (std::string why = targetProblem(impl, handle); !why.empty())
                report.problems.push_back(
                    {id.handle(), cls,
                     "item " + std::to_string(i) + " (" + AcDb::filerItemTypeName(items[i].type) + ")", why});
        }
    }
    return static_cast<int>(report.problems.size() - before);
}

Acad::ErrorStatus acdbAuditDrawingFile(const char* path, AcDbFileReport& report)
{
    AcDbDatabase db(false);
    const Acad::ErrorStatus es = db.readDwgFile(path, &report);
    if (es != Acad::eOk)
        return es;
    // The audit names each holder of a bad reference; the reader's per-handle lines are redundant.
    auto& problems = report.problems;
    problems.erase(std::remove_if(problems.begin(), problems.end(),
                                  [](const AcDbFileProblem& p) { return p.reason == hostDanglingReferenceReason(); }),
                   problems.end());
    acdbAuditDatabase(&db, report);
    return Acad::eOk;
}
