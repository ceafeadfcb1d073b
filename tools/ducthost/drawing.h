// Finding things in an opened drawing: model space in order, objects by handle, and entities
// opened for the length of a scope.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbentity.h"

// The entities of model space, in order. Throws UserError naming the file when the block table
// or model space cannot be read.
std::vector<AcDbObjectId> modelSpaceEntityIds(AcDbDatabase* db);

// The object with the handle given as hexadecimal text. Throws UserError naming the file when
// the text is not a handle or no live object has it.
AcDbObjectId objectIdFromHandleText(AcDbDatabase* db, const std::string& file, const std::string& handleText);
// As above, and the object must be an entity.
AcDbObjectId entityIdFromHandleText(AcDbDatabase* db, const std::string& file, const std::string& handleText);

// The entities a command works on: the one with --handle, or all of model space.
std::vector<AcDbObjectId> selectedEntityIds(AcDbDatabase* db, const std::string& file, const std::string& handleText);

// An object (AcDbObject) or entity (AcDbEntity) open for the life of the guard. The first form
// throws UserError naming the file when it cannot be opened; the second answers the status and
// leaves the guard empty.
template <class T>
class Opened {
public:
    Opened(AcDbObjectId id, AcDb::OpenMode mode, const std::string& file);
    Opened(AcDbObjectId id, AcDb::OpenMode mode, Acad::ErrorStatus& es);
    ~Opened();
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode);
    T* m_p = nullptr;
};
using OpenObject = Opened<AcDbObject>;
using OpenEntity = Opened<AcDbEntity>;

// The exit status of a command that did its work but skipped entities it could not open.
constexpr int kSkippedEntitiesStatus = 3;

// Model-space entries that do not open (a dangling or null entry, an object that is not an
// entity): commands that go over the whole drawing skip each, naming it on standard error.
class EntitySkips {
public:
    explicit EntitySkips(std::string file) : m_file(std::move(file)) {}
    void skip(AcDbObjectId id, Acad::ErrorStatus es);
    std::size_t count() const { return m_count; }
    // 0, or kSkippedEntitiesStatus when an entity was skipped.
    int status() const { return m_count == 0 ? 0 : kSkippedEntitiesStatus; }

private:
    std::string m_file;
    std::size_t m_count = 0;
};

// Opens each of `ids` for read in turn and hands it to `visit`; an entry that does not open is
// skipped and named.
void forEachOpenEntity(const std::vector<AcDbObjectId>& ids, EntitySkips& skips,
                       const std::function<void(AcDbObjectId id, AcDbEntity* ent)>& visit);

// The entity's layer whole (NUL characters included), "0" when it names none.
std::u16string entityLayer(const AcDbEntity* ent);

// A name as one line of text: control characters (a NUL among them) and unpaired surrogate
// halves as escapes.
std::string printableName(const std::u16string& name);

// Saves the drawing to `out` (the writer renames a temporary over it, so a failed save leaves
// nothing behind). Throws UserError naming the file on failure.
void saveDrawing(AcDbDatabase* db, const std::string& out);
