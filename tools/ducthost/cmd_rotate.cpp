// `ducthost rotate`: transformBy with a rotation about a point and an axis, then save.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "help.h"
#include "edit.h"
#include "options.h"

void addRotateCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "rotate");
    struct Args {
        std::string file;
        std::string handle;
        double angle = 0.0;
        std::vector<double> about;
        std::vector<double> axis;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, true);
    cmd->add_option("--angle", args->angle, "The angle in degrees, anticlockwise about the axis, from -3600 to 3600")
        ->required()
        ->type_name("DEG")
        ->check(rangeValidator(-3600.0, 3600.0));
    addPointOption(cmd, "--about", args->about, "The centre of rotation (default: 0,0,0)");
    addPointOption(cmd, "--axis", args->axis, "The direction of the axis, not zero (default: 0,0,1)");
    addOutputOption(cmd, args->out, "The drawing to write");
    cmd->callback([&runner, args] {
        // Thrown while parsing, so a zero axis is a bad argument like any other.
        if (vectorFrom(args->axis, AcGeVector3d::kZAxis).isZeroLength())
            throw CLI::ValidationError("--axis", "must not be a zero vector");
        runner = [args](HostSession& session) -> int {
            const AcGeVector3d axis = vectorFrom(args->axis, AcGeVector3d::kZAxis);
            const double radians = args->angle * kAcGePi / 180.0;
            const AcGeMatrix3d xform = AcGeMatrix3d::rotation(radians, axis.normal(), pointFrom(args->about));
            editEntityAndSave(session, args->file, args->handle, args->out, "transformBy",
                              [&xform](AcDbEntity* ent) { return ent->transformBy(xform); });
            return 0;
        };
    });
}
