// Audit of a database's references and of a drawing file's records.
#include "db/dbaudit.h"

#include <algorithm>

#include "db/dbidfiler.h"
#include "db/dbimpl.h"
#include "db/dbproxy.h"

namespace {

// What a handle names: no problem when it names a live object.
HostProblemResult targetProblem(const HostDatabaseImpl& db, Adesk::UInt64 handle)
{
    const AcDbStub* stub = db.findStub(handle);
    if (stub == nullptr || stub->object == nullptr)
        return hostFailure(AcDb::kProblemDanglingReference,
                           "names handle " + AcDbHandle(handle).asHex() + ", which holds no object");
    if (stub->erased)
        return hostFailure(AcDb::kProblemErasedReference,
                           "names handle " + AcDbHandle(handle).asHex() + ", which was erased");
    return HostProblemResult();
}

std::u16string classNameOf(const AcDbObject* obj)
{
    if (const HostProxyContent* c = hostProxyContentOf(obj))
        return c->fileClass.name;
    const AcRxClass* cls = obj->isA();
    return cls != nullptr ? std::u16string(cls->name()) : std::u16string(u"?");
}

} // namespace

int hostAuditDatabase(AcDbDatabase* db, HostFileReport& report)
{
    if (db == nullptr)
        return 0;
    const std::size_t before = report.problems.size();
    const HostDatabaseImpl& impl = *db->impl();
    for (const AcDbObjectId& id : db->allObjectIds()) {
        const AcDbObject* obj = hostObjectOf(id);
        HostReadAccess access(obj);
        const std::u16string cls = classNameOf(obj);
        const Adesk::UInt64 handle = id.handle().value();
        const Adesk::UInt64 owner = obj->ownerId().handle().value();
        if (owner != 0)
            if (const HostProblemResult named = targetProblem(impl, owner); named.failed())
                hostAddProblem(report, handle, cls, "owner", named);
        HostIdFiler filer(db);
        if (obj->dwgOutFields(&filer) != Acad::eOk) {
            hostAddProblem(report, AcDb::kProblemUnwritableRecord, handle, cls, "", "the record cannot be written");
            continue;
        }
        // A proxy's damaged record was reported when it was read; its sound items are still checked.
        if (filer.rawDamage().failed() && hostProxyContentOf(obj) == nullptr)
            hostAddProblem(report, AcDb::kProblemDamagedRecord, handle, cls, "", filer.rawDamage().placedText());
        for (const HostIdFiler::Reference& ref : filer.references()) {
            if (ref.handle == 0)
                continue;
            const HostProblemResult named = targetProblem(impl, ref.handle);
            if (named.ok())
                continue;
            HostReadFailure at;
            at.code = named.code;
            at.detail = named.detail;
            at.itemIndex = ref.itemIndex;
            at.itemType = ref.type;
            hostAddProblem(report, handle, cls, at);
        }
    }
    return static_cast<int>(report.problems.size() - before);
}

void hostAuditReadDrawing(AcDbDatabase* db, HostFileReport& report)
{
    // The audit names each holder of a bad reference; the reader's per-handle lines are redundant.
    auto& problems = report.problems;
    problems.erase(std::remove_if(problems.begin(), problems.end(),
                                  [](const HostFileProblem& p) { return p.code == AcDb::kProblemDanglingReference; }),
                   problems.end());
    hostAuditDatabase(db, report);
}

Acad::ErrorStatus hostAuditDrawingFile(const char* path, HostFileReport& report)
{
    AcDbDatabase db(false);
    const Acad::ErrorStatus es = db.readDwgFile(path, &report);
    if (es != Acad::eOk)
        return es;
    hostAuditReadDrawing(&db, report);
    return Acad::eOk;
}
