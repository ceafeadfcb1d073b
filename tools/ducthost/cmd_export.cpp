// `ducthost export`: the display graphics as DXF, or the solids and surfaces as STEP or STL.
#include <CLI/CLI.hpp>
#include <memory>

#include "brep/dbsol3d.h"
#include "commands.h"
#include "drawing.h"
#include "gi/giwriters.h"
#include "options.h"
#include "outputfile.h"
#include "recording.h"
#include "session.h"
#include "status.h"

namespace {

int exportDxf(AcDbDatabase* db, const std::string& file, const std::string& out)
{
    EntitySkips skips(file);
    const auto recordings = recordEntities(db, modelSpaceEntityIds(db), skips, "exporting");
    OutputFile output(out);
    output.write(acgiWriteDxf(recordings, db->layerColors()));
    output.commit();
    return skips.status();
}

int exportBodies(AcDbDatabase* db, const std::string& file, const std::string& out, AcDbBodyExportFormat format)
{
    EntitySkips skips(file);
    std::vector<std::unique_ptr<OpenEntity>> opened;
    AcArray<const AcDbEntity*> bodies;
    for (const AcDbObjectId& id : modelSpaceEntityIds(db)) {
        const AcRxClass* cls = id.objectClass();
        if (cls == nullptr ||
            !(cls->isDerivedFrom(AcDb3dSolid::desc()) || cls->isDerivedFrom(AcDbSweptSurface::desc())))
            continue;
        Acad::ErrorStatus es = Acad::eOk;
        auto ent = std::make_unique<OpenEntity>(id, AcDb::kForRead, es);
        if (!*ent) {
            skips.skip(id, es);
            continue;
        }
        bodies.append(ent->get());
        opened.push_back(std::move(ent));
    }
    if (bodies.isEmpty())
        throw UserError{file + ": no solids or surfaces to export"};
    OutputFile output(out);
    const Acad::ErrorStatus es = acdbExportBodies(bodies, format, output.temporaryPath().c_str());
    if (es != Acad::eOk)
        throw UserError{out + ": the solid modeller could not write the bodies (" + statusText(es) + ")"};
    output.commit();
    return skips.status();
}

} // namespace

void addExportCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand("export", "Display graphics as DXF; solids and surfaces as STEP or STL");
    cmd->footer("Example:\n  ducthost export demo-out/demo.drw --step demo.step");
    struct Args {
        std::string file;
        std::string dxf;
        std::string step;
        std::string stl;
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    CLI::Option_group* formats = cmd->add_option_group("format", "What to write (exactly one)");
    formats->add_option("--dxf", args->dxf, "The display graphics as DXF")->type_name("OUT")->check(outputPathValidator());
    formats->add_option("--step", args->step, "Solids and surfaces as STEP")->type_name("OUT")->check(outputPathValidator());
    formats->add_option("--stl", args->stl, "Solids and surfaces as STL")->type_name("OUT")->check(outputPathValidator());
    formats->require_option(1);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            if (!args->dxf.empty())
                return exportDxf(db, args->file, args->dxf);
            if (!args->step.empty())
                return exportBodies(db, args->file, args->step, AcDbBodyExportFormat::kStep);
            return exportBodies(db, args->file, args->stl, AcDbBodyExportFormat::kStl);
        };
    });
}
