// Adding new entities to model space of the working drawing.
#pragma once
#include <memory>
#include "db/dbentity.h"

// Appends `pEntity` to model space of the working database and closes it: on success the
// database owns it and the caller reaches it only by its id; on failure it is deleted (unless
// it was in a database already, which keeps it), so a builder has nothing to clean up.
Acad::ErrorStatus AppendToModelSpace(std::unique_ptr<AcDbEntity> pEntity);
Acad::ErrorStatus AppendToModelSpace(std::unique_ptr<AcDbEntity> pEntity, AcDbObjectId& idEntity);
