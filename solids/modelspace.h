// Adding new entities to model space of the working drawing.
#pragma once
#include "db/dbentity.h"

// Appends `pEntity` to model space of the working database and closes it. On success the
// caller no longer holds the entity open and reaches it only by its id. On failure the entity
// is not in the database and stays the caller's to delete.
Acad::ErrorStatus AppendToModelSpace(AcDbEntity* pEntity);
Acad::ErrorStatus AppendToModelSpace(AcDbEntity* pEntity, AcDbObjectId& idEntity);
