// `ducthost grips`: an entity's grip points, numbered as grip-move takes them.
#include <CLI/CLI.hpp>
#include <iostream>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "jsonout.h"
#include "options.h"
#include "session.h"
#include "status.h"

void addGripsCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "grips");
    struct Args {
        std::string file;
        std::string handle;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, true);
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            const AcDbObjectId id = entityIdFromHandleText(db, args->file, args->handle);
            OpenEntity ent(id, AcDb::kForRead, args->file);
            AcGePoint3dArray grips;
            AcDbIntArray osnapModes;
            AcDbIntArray geomIds;
            const Acad::ErrorStatus es = ent->getGripPoints(grips, osnapModes, geomIds);
            if (es != Acad::eOk)
                throw UserError{args->file + ": entity " + id.handle().asHex() + " gave no grip points (" +
                                statusText(es) + ")"};
            if (args->json) {
                nlohmann::ordered_json pts = nlohmann::ordered_json::array();
                for (int i = 0; i < grips.length(); ++i)
                    pts.push_back(pointJson(grips[i]));
                printJson({{"handle", id.handle().asHex()}, {"points", pts}});
            } else {
                for (int i = 0; i < grips.length(); ++i)
                    std::cout << i << ": " << pointText(grips[i]) << "\n";
            }
            return 0;
        };
    });
}
