// Adding an entity to a drawing's model space, as every test that builds a drawing does.
#pragma once
#include "db/dbdatabase.h"
#include "db/dbentity.h"

namespace ducttest {

// Appends `entity` to model space and closes it; answers its id (null, and a test failure, when
// model space cannot be opened or takes no entity).
AcDbObjectId appendToModelSpace(AcDbDatabase& db, AcDbEntity* entity);

} // namespace ducttest
