// What an entity says about itself on the command line: its list text, and the name it lists.
#pragma once
#include <string>

class AcDbEntity;

// What the entity's list prints, as UTF-8.
std::string entityListText(const AcDbEntity* ent);
// The name a list text gives ("Fitting Name: ..."), or empty when it names none.
std::string listedName(const std::string& listText);

#include <vector>

#include "db/dbentity.h"

// The entity's grip points; empty when it gives none.
std::vector<AcGePoint3d> entityGripPoints(const AcDbEntity* ent);
// Its snap points for one mode, picked at the origin with the last point there and the world's
// view, as the editor asks; empty when it gives none.
std::vector<AcGePoint3d> entitySnapPoints(const AcDbEntity* ent, AcDb::OsnapMode mode);
