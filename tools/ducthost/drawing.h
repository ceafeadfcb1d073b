// Finding things in an opened drawing: model space in order, objects by handle, and entities
// opened for the length of a scope.
#pragma once
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbentity.h"

// The entities of model space, in order.
std::vector<AcDbObjectId> modelSpaceEntityIds(AcDbDatabase* db);

// The object with the handle given as hexadecimal text. Throws UserError naming the file when
// the text is not a handle or no live object has it.
AcDbObjectId objectIdFromHandleText(AcDbDatabase* db, const std::string& file, const std::string& handleText);
// As above, and the object must be an entity.
AcDbObjectId entityIdFromHandleText(AcDbDatabase* db, const std::string& file, const std::string& handleText);

// The entities a command works on: the one with --handle, or all of model space.
std::vector<AcDbObjectId> selectedEntityIds(AcDbDatabase* db, const std::string& file,
                                            const std::string& handleText);

// An entity open for the life of the guard. Throws UserError when it cannot be opened.
class OpenEntity {
public:
    OpenEntity(AcDbObjectId id, AcDb::OpenMode mode, const std::string& file);
    ~OpenEntity();
    OpenEntity(const OpenEntity&) = delete;
    OpenEntity& operator=(const OpenEntity&) = delete;
    AcDbEntity* operator->() const { return m_pEnt; }
    AcDbEntity* get() const { return m_pEnt; }

private:
    AcDbEntity* m_pEnt = nullptr;
};

// Saves the drawing to `out` (the writer renames a temporary over it, so a failed save leaves
// nothing behind). Throws UserError naming the file on failure.
void saveDrawing(AcDbDatabase* db, const std::string& out);
