// The tests' one way of adding an entity to model space.
#include "model_space.h"

#include <gtest/gtest.h>

#include "db/dbsymtb.h"

namespace ducttest {

AcDbObjectId appendToModelSpace(AcDbDatabase& db, AcDbEntity* entity)
{
    AcDbBlockTableRecord* modelSpace = nullptr;
    const Acad::ErrorStatus opened = acdbOpenObject(modelSpace, db.modelSpaceId(), AcDb::kForWrite);
    EXPECT_EQ(opened, Acad::eOk) << "model space cannot be opened";
    if (opened != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectId id;
    EXPECT_EQ(modelSpace->appendAcDbEntity(id, entity), Acad::eOk);
    modelSpace->close();
    entity->close();
    return id;
}

} // namespace ducttest
