// Editing one entity and saving the drawing, with nothing written when the edit fails.
#include "edit.h"

#include "commands.h"
#include "drawing.h"
#include "session.h"
#include "status.h"

void editEntityAndSave(HostSession& session, const std::string& file, const std::string& handle, const std::string& out,
                       const char* what, const std::function<Acad::ErrorStatus(AcDbEntity*)>& edit)
{
    AcDbDatabase* db = session.openDrawing(file);
    const AcDbObjectId id = entityIdFromHandleText(db, file, handle);
    {
        OpenEntity ent(id, AcDb::kForWrite, file);
        const Acad::ErrorStatus es = edit(ent.get());
        if (es != Acad::eOk)
            throw UserError{file + ": " + what + " refused by entity " + id.handle().asHex() + " (" + statusText(es) +
                            ")"};
    }
    saveDrawing(db, out);
}
