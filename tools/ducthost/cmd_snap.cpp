// `ducthost snap`: an entity's snap points for one snap mode, picked at the origin with the
// last point at the origin and the world's view.
#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "jsonout.h"
#include "options.h"
#include "session.h"
#include "status.h"

namespace {

const std::map<std::string, AcDb::OsnapMode> kModes = {
    {"end", AcDb::kOsModeEnd},
    {"mid", AcDb::kOsModeMid},
    {"center", AcDb::kOsModeCen},
    {"node", AcDb::kOsModeNode},
    {"quadrant", AcDb::kOsModeQuad},
    {"insertion", AcDb::kOsModeIns},
    {"perpendicular", AcDb::kOsModePerp},
    {"tangent", AcDb::kOsModeTan},
    {"near", AcDb::kOsModeNear},
    {"apparent", AcDb::kOsModeApint},
};

} // namespace

void addSnapCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "snap");
    struct Args {
        std::string file;
        std::string handle;
        std::string mode;
        bool json = false;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, true);
    std::vector<std::string> modeNames;
    for (const auto& entry : kModes)
        modeNames.push_back(entry.first);
    cmd->add_option("--mode", args->mode, "The snap mode: " + alternatives(modeNames))
        ->required()
        ->type_name("MODE")
        ->check(choiceValidator(modeNames));
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            const AcDbObjectId id = entityIdFromHandleText(db, args->file, args->handle);
            OpenEntity ent(id, AcDb::kForRead, args->file);
            AcGePoint3dArray snapPoints;
            AcDbIntArray geomIds;
            // The int-marker form, as the editor asks: the host's base forwards it to the wide-marker
            // form, so it reaches entities that override either one.
            const int selectionMarker = 0;
            const Acad::ErrorStatus es =
                ent->getOsnapPoints(kModes.at(args->mode), selectionMarker, AcGePoint3d::kOrigin, AcGePoint3d::kOrigin,
                                    AcGeMatrix3d::kIdentity, snapPoints, geomIds);
            if (es != Acad::eOk)
                throw UserError{args->file + ": entity " + id.handle().asHex() + " gave no snap points (" +
                                statusText(es) + ")"};
            std::vector<AcGePoint3d> points;
            for (int i = 0; i < snapPoints.length(); ++i)
                points.push_back(snapPoints[i]);
            if (args->json) {
                nlohmann::ordered_json pts = nlohmann::ordered_json::array();
                for (const AcGePoint3d& pt : points)
                    pts.push_back(pointJson(pt));
                printJson({{"handle", id.handle().asHex()}, {"mode", args->mode}, {"points", pts}});
            } else {
                for (const AcGePoint3d& pt : points)
                    std::cout << pointText(pt) << "\n";
            }
            return 0;
        };
    });
}
