// `ducthost scale`: transformBy with a uniform scaling about a point, then save.
#include <CLI/CLI.hpp>
#include <cmath>

#include "commands.h"
#include "help.h"
#include "edit.h"
#include "options.h"

void addScaleCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "scale");
    struct Args {
        std::string file;
        std::string handle;
        double factor = 1.0;
        std::vector<double> about;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, true);
    // A zero or negative factor would collapse or mirror the entity: not a scaling.
    cmd->add_option("--factor", args->factor, "The scale factor, greater than 0")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double value = 0.0;
                if (!CLI::detail::lexical_cast(text, value) || !(value > 0.0) || !std::isfinite(value))
                    return "must be a number greater than 0, not '" + text + "'";
                return {};
            },
            ""))
        ->type_name("F");
    addPointOption(cmd, "--about", args->about, "The point that stays where it is (default: 0,0,0)");
    addOutputOption(cmd, args->out, "The drawing to write");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            const AcGeMatrix3d xform = AcGeMatrix3d::scaling(args->factor, pointFrom(args->about));
            editEntityAndSave(session, args->file, args->handle, args->out, "transformBy",
                              [&xform](AcDbEntity* ent) { return ent->transformBy(xform); });
            return 0;
        };
    });
}
