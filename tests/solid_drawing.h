// Test helper: a fresh drawing made the working database for the life of a test, with
// questions about what its model space holds, groups of its entities, and a capture of the
// command line.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db/dbdatabase.h"
#include "db/dbdict.h"
#include "db/dbentity.h"
#include "db/dbgroup.h"
#include "db/dbsymtb.h"
#include "ed/ed.h"
#include "model_space.h"

class WorkingDrawing {
public:
    WorkingDrawing() : m_pPrevious(acdbHostApplicationServices()->workingDatabase())
    {
        acdbHostApplicationServices()->setWorkingDatabase(&m_db);
    }
    ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(m_pPrevious); }
    WorkingDrawing(const WorkingDrawing&) = delete;
    WorkingDrawing& operator=(const WorkingDrawing&) = delete;

    AcDbDatabase& db() { return m_db; }

    // Live model-space entities by class name.
    std::map<std::string, int> CountByClass()
    {
        std::map<std::string, int> counts;
        for (const AcDbObjectId& id : ModelSpaceIds()) {
            const AcRxClass* pClass = id.objectClass();
            const std::u16string name = pClass != nullptr ? pClass->name() : u"?";
            ++counts[std::string(name.begin(), name.end())];
        }
        return counts;
    }

    AcDbObjectIdArray ModelSpaceIds()
    {
        AcDbObjectIdArray ids;
        AcDbBlockTableRecord* pModelSpace = nullptr;
        if (acdbOpenObject(pModelSpace, m_db.modelSpaceId(), AcDb::kForRead) == Acad::eOk) {
            ids = pModelSpace->entityIds();
            pModelSpace->close();
        }
        return ids;
    }

    // Adds `pEntity` to model space and closes it; answers its id.
    AcDbObjectId Add(AcDbEntity* pEntity) { return ducttest::appendToModelSpace(m_db, pEntity); }

private:
    AcDbDatabase m_db;
    AcDbDatabase* m_pPrevious;
};

// Everything printed on the host's command line while it lives.
class CommandLineCapture {
public:
    CommandLineCapture()
    {
        hostSetCommandLineSink([this](const std::string& text) { m_text += text; });
    }
    ~CommandLineCapture() { hostResetCommandLineSink(); }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// A host group of `members` under `pwszName` in the drawing's group dictionary.
inline AcDbObjectId AddGroup(AcDbDatabase& db, const ACHAR* pwszName, const std::vector<AcDbObjectId>& members)
{
    AcDbDictionary* pGroups = nullptr;
    EXPECT_EQ(db.getGroupDictionary(pGroups, AcDb::kForWrite), Acad::eOk);
    auto* pGroup = new AcDbGroup(pwszName);
    AcDbObjectId idGroup;
    EXPECT_EQ(pGroups->setAt(pwszName, pGroup, idGroup), Acad::eOk);
    for (const AcDbObjectId& id : members)
        pGroup->append(id);
    pGroup->close();
    pGroups->close();
    return idGroup;
}

// What an entity's list prints on the command line.
inline std::string ListOf(const AcDbEntity& entity)
{
    CommandLineCapture capture;
    entity.list();
    return capture.text();
}

// Sets the editor's dragging state for the life of a scope.
using DraggingScope = HostDraggingScope;
