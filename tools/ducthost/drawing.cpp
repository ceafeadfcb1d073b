// Finding things in an opened drawing: model space in order, objects by handle, open guards.
#include "drawing.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "commands.h"
#include "session.h"
#include "db/dbsymtb.h"
#include "status.h"
#include "text/codepage.h"

std::vector<AcDbObjectId> modelSpaceEntityIds(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> ids;
    // A drawing whose model space cannot be read has no entities to show: an empty output would
    // pass for an empty drawing.
    const auto unreadable = [db](const char* what, Acad::ErrorStatus es) {
        return UserError{drawingName(db) + ": " + what + " cannot be read (" + statusText(es) +
                         "); ducthost audit names the damage"};
    };
    AcDbBlockTable* table = nullptr;
    Acad::ErrorStatus es = db->getBlockTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        throw unreadable("the block table", es);
    AcDbBlockTableRecord* modelSpace = nullptr;
    es = table->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForRead);
    table->close();
    if (es != Acad::eOk)
        throw unreadable("model space", es);
    const AcDbObjectIdArray entities = modelSpace->entityIds();
    modelSpace->close();
    ids.reserve(static_cast<std::size_t>(entities.length()));
    for (int i = 0; i < entities.length(); ++i)
        ids.push_back(entities[i]);
    return ids;
}

AcDbObjectId objectIdFromHandleText(AcDbDatabase* db, const std::string& file, const std::string& handleText)
{
    AcDbHandle handle;
    if (!AcDbHandle::fromHex(handleText, handle) || handle.isNull())
        throw UserError{file + ": '" + handleText + "' is not a handle (hexadecimal, not 0)"};
    AcDbObjectId id;
    // Besides a failed lookup, this refuses ids that are erased or have no class. The class test
    // matters to entityIdFromHandleText, which uses objectClass() without testing it again.
    if (db->getAcDbObjectId(id, false, handle) != Acad::eOk || id.isNull() || !id.isValid() || id.isErased() ||
        id.objectClass() == nullptr)
        throw UserError{file + ": no object with handle " + handle.asHex()};
    return id;
}

AcDbObjectId entityIdFromHandleText(AcDbDatabase* db, const std::string& file, const std::string& handleText)
{
    const AcDbObjectId id = objectIdFromHandleText(db, file, handleText);
    if (!id.objectClass()->isDerivedFrom(AcDbEntity::desc()))
        throw UserError{file + ": handle " + id.handle().asHex() + " is an " +
                        hostWideToUtf8(id.objectClass()->name()) + ", not an entity"};
    return id;
}

std::vector<AcDbObjectId> selectedEntityIds(AcDbDatabase* db, const std::string& file, const std::string& handleText)
{
    if (handleText.empty())
        return modelSpaceEntityIds(db);
    return {entityIdFromHandleText(db, file, handleText)};
}

namespace {

// Overloads chosen by the static pointer type; the pointer's value is not read, so passing null is
// fine.
const char* openedKind(const AcDbEntity*) { return "entity"; }
const char* openedKind(const AcDbObject*) { return "object"; }

} // namespace

template <class T>
Acad::ErrorStatus Opened<T>::open(AcDbObjectId id, AcDb::OpenMode mode)
{
    // Keeps one rule for both constructors: the status is eOk exactly when m_p is not null. A
    // failed open clears the pointer so the destructor closes nothing, and eOk with a null pointer
    // is turned into an error.
    Acad::ErrorStatus es = id.isNull() ? Acad::eNullObjectId : acdbOpenObject(m_p, id, mode);
    if (es != Acad::eOk)
        m_p = nullptr;
    else if (m_p == nullptr)
        es = Acad::eNullObjectPointer;
    return es;
}

template <class T>
Opened<T>::Opened(AcDbObjectId id, AcDb::OpenMode mode, Acad::ErrorStatus& es) : m_p(nullptr)
{
    es = open(id, mode);
}

template <class T>
Opened<T>::Opened(AcDbObjectId id, AcDb::OpenMode mode, const std::string& file) : m_p(nullptr)
{
    // A constructor that throws does not get its destructor run, but open() has already left m_p
    // null, so no object stays open.
    if (const Acad::ErrorStatus es = open(id, mode); es != Acad::eOk)
        throw UserError{inputName(file) + ": cannot open " + openedKind(m_p) + " " + id.handle().asHex() + " (" +
                        statusText(es) + ")"};
}

template <class T>
Opened<T>::~Opened()
{
    if (m_p != nullptr)
        m_p->close();
}

// The template's members are defined in this source file, so other files can link only against the
// types instantiated here.
template class Opened<AcDbObject>;
template class Opened<AcDbEntity>;

void EntitySkips::skip(AcDbObjectId id, Acad::ErrorStatus es)
{
    ++m_count;
    // Standard output is flushed first so that, when both streams share a terminal, the message
    // follows the output already printed.
    std::cout.flush();
    std::cerr << "ducthost: " << inputName(m_file) << ": skipped entity " << (id.isNull() ? "0" : id.handle().asHex())
              << " (" << statusText(es) << ")\n";
}

void forEachOpenEntity(const std::vector<AcDbObjectId>& ids, EntitySkips& skips,
                       const std::function<void(AcDbObjectId id, AcDbEntity* ent)>& visit)
{
    for (const AcDbObjectId& id : ids) {
        Acad::ErrorStatus es = Acad::eOk;
        OpenEntity ent(id, AcDb::kForRead, es);
        if (!ent)
            skips.skip(id, es);
        else
            visit(id, ent.get());
    }
}

std::u16string entityLayer(const AcDbEntity* ent)
{
    const std::u16string& layer = hostEntityLayer(ent);
    return layer.empty() ? std::u16string(u"0") : layer;
}

void saveDrawing(AcDbDatabase* db, const std::string& out)
{
    const HostResult saved = hostSaveDrawing(*db, out.c_str());
    if (saved.failed())
        throw UserError{(out == "-" ? std::string("standard output") : out) + ": cannot save the drawing (" +
                        saved.detail + "; " + statusText(saved.code) + ")"};
}

// A name as one line of text: control characters and unpaired surrogate halves as escapes.
std::string printableName(const std::u16string& name)
{
    std::u16string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            shown += name.substr(i++, 2);
        } else if (c < 0x20 || c == 0x7f || high || low) {
            char buf[12];
            std::snprintf(buf, sizeof buf, c < 0x100 ? "\\x%02X" : "\\u%04X", unsigned(c));
            shown += std::u16string(buf, buf + std::strlen(buf));
        } else {
            shown += c;
        }
    }
    return hostWideToUtf8(shown);
}
