// `ducthost grip-move`: moveGripPointsAt on the chosen grips, as the editor does (dragging or
// not), then save.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "help.h"
#include "ed/ed.h"
#include "edit.h"
#include "options.h"

void addGripMoveCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "grip-move");
    struct Args {
        std::string file;
        std::string handle;
        std::vector<int> grips;
        std::vector<double> by;
        bool dragging = false;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, true);
    cmd->add_option("--grips", args->grips, "The grips to move, by their numbers as grips lists them (from 0)")
        ->required()
        ->delimiter(',')
        ->type_name("I[,J...]")
        ->check(rangeValidator(0, 1000000));
    addPointOption(cmd, "--by", args->by, "The displacement, such as 0,0,6")->required();
    cmd->add_flag("--dragging", args->dragging,
                  "Move as the editor does while dragging (the entity may draw and move less)");
    addOutputOption(cmd, args->out, "The drawing to write");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            const AcGeVector3d offset = vectorFrom(args->by, AcGeVector3d::kIdentity);
            editEntityAndSave(session, args->file, args->handle, args->out, "moveGripPointsAt",
                              [&](AcDbEntity* ent) -> Acad::ErrorStatus {
                                  AcGePoint3dArray points;
                                  AcDbIntArray osnapModes;
                                  AcDbIntArray geomIds;
                                  const Acad::ErrorStatus es = ent->getGripPoints(points, osnapModes, geomIds);
                                  if (es != Acad::eOk)
                                      return es;
                                  AcDbIntArray indices;
                                  for (int index : args->grips) {
                                      if (index >= points.length())
                                          throw UserError{args->file + ": entity " + ent->handle().asHex() + " has " +
                                                          std::to_string(points.length()) +
                                                          " grips; there is no grip " + std::to_string(index)};
                                      indices.append(index);
                                  }
                                  const HostDraggingScope dragging(args->dragging);
                                  return ent->moveGripPointsAt(indices, offset);
                              });
            return 0;
        };
    });
}
