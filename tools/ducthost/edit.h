// Editing one entity of a drawing and saving the result: the common path of move, rotate,
// scale and grip-move.
#pragma once
#include <functional>
#include <string>

#include "db/dbentity.h"

class HostSession;

// Opens FILE, opens the entity with the handle for write, runs `edit` on it (which answers the
// entity's status), and saves to OUT only when the edit answered eOk. `what` names the edit in
// the error line ("transformBy").
void editEntityAndSave(HostSession& session, const std::string& file, const std::string& handle, const std::string& out,
                       const char* what, const std::function<Acad::ErrorStatus(AcDbEntity*)>& edit);
