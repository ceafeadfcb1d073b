// `ducthost export`: the display graphics as DXF, or every 3-D shape as STEP or STL (solids and
// swept surfaces as their bodies, the faces other entities draw as meshes), in the drawing's unit.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "brep/dbexport.h"
#include "brep/dbsol3d.h"
#include "commands.h"
#include "drawing.h"
#include "exportunits.h"
#include "gi/gimeshfaces.h"
#include "gi/giwriters.h"
#include "jsonout.h"
#include "options.h"
#include "outputfile.h"
#include "recordclass.h"
#include "text/codepage.h"
#include "recording.h"
#include "session.h"
#include "status.h"

namespace {

struct ExportArgs {
    std::string file;
    std::string dxf;
    std::string step;
    std::string stl;
    std::vector<std::string> only;   // record class names
    std::string handle;
};

// The entities to export: model space, or the one with --handle, of the classes --only names.
// An entry that does not open is skipped here, once, for every format.
std::vector<AcDbObjectId> exportedIds(AcDbDatabase* db, const ExportArgs& args, EntitySkips& skips)
{
    std::vector<AcDbObjectId> kept;
    const std::set<std::string> classes(args.only.begin(), args.only.end());
    for (const AcDbObjectId& id : selectedEntityIds(db, args.file, args.handle)) {
        Acad::ErrorStatus es = Acad::eOk;
        OpenEntity ent(id, AcDb::kForRead, es);
        if (!ent) {
            skips.skip(id, es);
            continue;
        }
        if (classes.empty() || classes.count(recordClassOf(ent.get()).name) != 0)
            kept.push_back(id);
    }
    if (kept.empty() && !classes.empty())
        throw UserError{args.file + ": no entities of the classes " + CLI::detail::join(args.only, ",") + " to export"};
    return kept;
}

// A name as one line of text: control characters and unpaired surrogate halves as escapes.
std::string printableName(const std::u16string& name)
{
    std::u16string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
            shown += name.substr(i++, 2);
        } else if (c < 0x20 || c == 0x7f || high || low) {
            char buf[12];
            std::snprintf(buf, sizeof buf, c < 0x100 ? "\\x%02X" : "\\u%04X", unsigned(c));
            shown += std::u16string(buf, buf + std::strlen(buf));
        } else {
            shown += c;
        }
    }
    return hostWideToUtf8(shown);
}

void exportDxf(HostSession& session, AcDbDatabase* db, const ExportArgs& args, const std::vector<AcDbObjectId>& ids,
               EntitySkips& skips)
{
    AcGiDxfOptions options;
    options.layerColors = db->layerColors();
    const AcDbExportUnits units = drawingExportUnits(db);
    options.insunits = insunitsOf(units);
    options.measurement = measurementOf(units);
    const auto recordings = recordEntities(db, ids, skips, "exporting");
    // As render does: the drawing goes before the text is made.
    session.closeDrawing(db);
    std::vector<std::pair<std::u16string, std::string>> renamed;
    options.renamedLayers = &renamed;
    OutputFile output(args.dxf);
    acgiWriteDxf(recordings, options, output.stream());
    output.commit();
    for (const auto& [original, written] : renamed)
        std::cerr << "ducthost: " << args.file << ": layer \"" << printableName(original) << "\" written as \""
                  << written << "\" (a DXF layer name may not hold it as it is)\n";
}

bool hasBody(const AcDbObjectId& id)
{
    const AcRxClass* cls = id.objectClass();
    return cls != nullptr && (cls->isDerivedFrom(AcDb3dSolid::desc()) || cls->isDerivedFrom(AcDbSweptSurface::desc()));
}

// "2A SAGenFitting DUCT": handle, class and layer, the layer last since it may hold spaces.
std::string partName(const AcDbEntity* ent)
{
    const std::u16string layer = ent->layer() != nullptr ? std::u16string(ent->layer()) : std::u16string(u"0");
    return ent->objectId().handle().asHex() + " " + recordClassOf(ent).name + " " + wideUtf8(layer);
}

void exportShapes(AcDbDatabase* db, const ExportArgs& args, const std::vector<AcDbObjectId>& ids,
                  EntitySkips& skips, AcDbBodyExportFormat format, const std::string& out)
{
    // Solids and surfaces are written from their bodies; every other entity from the faces of
    // the meshes it draws (a fitting's shells), so what is written is what is drawn.
    std::vector<AcDbObjectId> drawn;
    for (const AcDbObjectId& id : ids)
        if (!hasBody(id))
            drawn.push_back(id);
    std::map<AcDbHandle, std::vector<std::vector<AcGePoint3d>>> facesByHandle;
    for (const AcGiEntityRecording& rec : recordEntities(db, drawn, skips, "exporting")) {
        std::vector<std::vector<AcGePoint3d>>& faces = facesByHandle[rec.handle];
        for (const AcGiPrimitive& prim : rec.primitives)
            acgiMeshFaces(prim, faces);
    }
    std::vector<std::unique_ptr<OpenEntity>> opened;
    std::vector<AcDbExportPart> parts;
    for (const AcDbObjectId& id : ids) {
        Acad::ErrorStatus es = Acad::eOk;
        auto ent = std::make_unique<OpenEntity>(id, AcDb::kForRead, es);
        if (!*ent)
            continue;   // named when the ids were chosen
        AcDbExportPart part;
        part.name = partName(ent->get());
        if (hasBody(id)) {
            part.body = ent->get();
        } else {
            auto found = facesByHandle.find(id.handle());
            if (found == facesByHandle.end() || found->second.empty())
                continue;
            part.faces = std::move(found->second);
        }
        opened.push_back(std::move(ent));
        parts.push_back(std::move(part));
    }
    if (parts.empty())
        throw UserError{args.file + ": no solids, surfaces or shells to export"};
    OutputFile output(out);
    std::vector<int> leftOut;
    int systemError = 0;
    const Acad::ErrorStatus es = acdbExportBodies(parts, format, drawingExportUnits(db),
                                                  output.temporaryPath().c_str(), &leftOut, &systemError);
    if (es == Acad::eInvalidInput && leftOut.size() == parts.size())
        throw UserError{args.file + ": no valid solids, surfaces or shells to export"};
    if (es == Acad::eFileAccessErr && systemError != 0)
        throw UserError{out + ": cannot write (" + std::strerror(systemError) + ")"};
    if (es != Acad::eOk)
        throw UserError{out + ": the solid modeller could not write the shapes (" + statusText(es) + ")"};
    output.commit();
    for (int index : leftOut)
        std::cerr << "ducthost: " << args.file << ": " << parts[std::size_t(index)].name
                  << ": its body is empty or not a valid shape; left out\n";
}

} // namespace

void addExportCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = app.add_subcommand(
        "export", "Display graphics as DXF; solids, surfaces and shells as STEP or STL, in the drawing's unit");
    cmd->footer("Example:\n  ducthost export demo-out/demo.drw --step demo.step");
    auto args = std::make_shared<ExportArgs>();
    addDrawingArgument(cmd, args->file);
    CLI::Option_group* formats = cmd->add_option_group("format", "What to write (exactly one)");
    formats->add_option("--dxf", args->dxf, "The display graphics as DXF")->type_name("OUT")->check(outputPathValidator());
    formats->add_option("--step", args->step, "Solids, surfaces and shells as STEP")->type_name("OUT")->check(outputPathValidator());
    formats->add_option("--stl", args->stl, "Solids, surfaces and shells as STL")->type_name("OUT")->check(outputPathValidator());
    formats->require_option(1);
    cmd->add_option("--only", args->only, "Only entities of these classes (as info lists them)")
        ->type_name("CLASS[,CLASS]")
        ->delimiter(',');
    addHandleOption(cmd, args->handle, false)->description("Only the entity with this handle (hexadecimal)");
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            EntitySkips skips(args->file);
            const std::vector<AcDbObjectId> ids = exportedIds(db, *args, skips);
            if (!args->dxf.empty())
                exportDxf(session, db, *args, ids, skips);
            else if (!args->step.empty())
                exportShapes(db, *args, ids, skips, AcDbBodyExportFormat::kStep, args->step);
            else
                exportShapes(db, *args, ids, skips, AcDbBodyExportFormat::kStl, args->stl);
            return skips.status();
        };
    });
}
