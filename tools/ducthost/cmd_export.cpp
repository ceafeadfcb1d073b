// `ducthost export`: the display graphics as DXF, or every 3-D shape as STEP or STL (solids and
// swept surfaces as their bodies, the faces other entities draw as meshes), in the drawing's unit.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "brep/dbexport.h"
#include "brep/dbsol3d.h"
#include "batch.h"
#include "commands.h"
#include "help.h"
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
    std::string stlEach;           // a folder
    std::vector<std::string> only; // record class names
    std::string handle;
    bool json = false;
};

// The registered application of the identity a DXF insert carries.
constexpr const char* kDxfAppName = "DUCTHOST";

// An entity as the export names it.
struct Exported {
    AcDbObjectId id;
    std::string handle;
    std::string className;
    std::string layer;
    bool custom = false;
};

std::string layerOf(const AcDbEntity* ent) { return wideUtf8(entityLayer(ent)); }

// The entities to export: model space, or the one with --handle, of the classes --only names.
// An entry that does not open is skipped here, once, for every format.
std::vector<Exported> exportedEntities(AcDbDatabase* db, const ExportArgs& args, EntitySkips& skips)
{
    std::vector<Exported> kept;
    const std::set<std::string> classes(args.only.begin(), args.only.end());
    forEachOpenEntity(selectedEntityIds(db, args.file, args.handle), skips, [&](AcDbObjectId id, AcDbEntity* ent) {
        const RecordClass rc = recordClassOf(ent);
        if (classes.empty() || classes.count(rc.name) != 0)
            kept.push_back({id, id.handle().asHex(), rc.name, layerOf(ent), isCustomClass(rc)});
    });
    if (kept.empty() && !classes.empty())
        throw UserError{args.file + ": no entities of the classes " + CLI::detail::join(args.only, ",") + " to export"};
    return kept;
}

nlohmann::ordered_json entityJson(const Exported& e)
{
    return {{"handle", e.handle}, {"class", e.className}, {"layer", e.layer}};
}

void exportDxf(HostSession& session, AcDbDatabase* db, const ExportArgs& args, const std::vector<Exported>& entities,
               EntitySkips& skips)
{
    HostDxfOptions options;
    options.layerColors = db->layerColors();
    const HostExportUnits units = drawingExportUnits(db);
    options.insunits = insunitsOf(units);
    options.measurement = measurementOf(units);
    options.lunits = db->lunits();
    options.luprec = db->luprec();
    options.appName = kDxfAppName;
    std::vector<AcDbObjectId> ids;
    for (const Exported& e : entities) {
        ids.push_back(e.id);
        if (e.custom)
            options.ownBlocks.insert(e.id.handle());
    }
    auto recordings = recordEntities(db, ids, skips, "exporting");
    nameRecordings(db, args.file, recordings);
    // As render does: the drawing goes before the text is made.
    session.closeDrawing(db);
    std::vector<std::pair<std::u16string, std::string>> renamed;
    options.renamedLayers = &renamed;
    OutputFile output(args.dxf);
    hostWriteDxf(recordings, options, output.stream());
    output.commit();
    for (const auto& [original, written] : renamed)
        std::cerr << "ducthost: " << args.file << ": layer \"" << printableName(original) << "\" written as \""
                  << written << "\" (a DXF layer name may not hold it as it is)\n";
    if (!args.json)
        return;
    // The drawing is closed: its ids are not to be used any more.
    std::set<std::string> recorded;
    for (const HostEntityRecording& rec : recordings)
        recorded.insert(rec.handle.asHex());
    nlohmann::ordered_json exported = nlohmann::ordered_json::array();
    for (const Exported& e : entities)
        if (recorded.count(e.handle) != 0)
            exported.push_back(entityJson(e));
    printJson({{"file", args.file},
               {"format", "dxf"},
               {"output", args.dxf},
               {"exported", std::move(exported)},
               {"noShape", nlohmann::ordered_json::array()},
               {"invalidBody", nlohmann::ordered_json::array()}});
}

// Works from the class of the id, so the entity need not be open, and derived classes count too.
// An id without a class counts as having no body. exportShapes asks this in both its passes, which
// have to agree on which entities go by their faces.
bool hasBody(const AcDbObjectId& id)
{
    const AcRxClass* cls = id.objectClass();
    return cls != nullptr && (cls->isDerivedFrom(AcDb3dSolid::desc()) || cls->isDerivedFrom(AcDbSweptSurface::desc()));
}

// "2A SAGenFitting DUCT": handle, class and layer, the layer last since it may hold spaces.
std::string partName(const Exported& e) { return e.handle + " " + e.className + " " + e.layer; }

// "2A-SAGenFitting.stl": a proxy's class name comes from the drawing, so only letters, digits,
// '_' and '-' are kept of it, and the name never leaves the folder.
std::string partFileName(const Exported& e)
{
    std::string name = e.handle + "-" + e.className;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            c = '_';
    return name + ".stl";
}

// "11 SANode, 14..18 NyText": by handle, a run of consecutive handles of one class as its ends;
// one line whatever a proxy's class name holds.
std::string handleRanges(std::vector<const Exported*> entities)
{
    const auto value = [](const Exported* e) { return e->id.handle().value(); };
    std::sort(entities.begin(), entities.end(),
              [&](const Exported* a, const Exported* b) { return value(a) < value(b); });
    std::string text;
    for (std::size_t i = 0; i < entities.size();) {
        std::size_t last = i;
        while (last + 1 < entities.size() && value(entities[last + 1]) == value(entities[last]) + 1 &&
               entities[last + 1]->className == entities[i]->className)
            ++last;
        text += (text.empty() ? "" : ", ") + entities[i]->handle + (last > i ? ".." + entities[last]->handle : "") +
                " " + entities[i]->className;
        i = last + 1;
    }
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

struct ShapePart {
    const Exported* entity = nullptr;
    HostExportPart part;
};

// Writes parts into one file; answers the indices into `parts` whose body was not valid.
std::vector<int> writeParts(AcDbDatabase* db, const std::vector<ShapePart>& parts, HostBodyExportFormat format,
                            const std::string& out)
{
    std::vector<HostExportPart> toWrite;
    for (const ShapePart& p : parts)
        toWrite.push_back(p.part);
    OutputFile output(out);
    std::vector<int> invalid;
    const HostResult written =
        hostExportBodies(toWrite, format, drawingExportUnits(db), output.temporaryPath().c_str(), &invalid);
    if (written.code == Acad::eInvalidInput && invalid.size() == toWrite.size())
        return invalid;
    if (written.code == Acad::eFileAccessErr && !written.detail.empty())
        throw UserError{out + ": cannot write (" + written.detail + ")"};
    if (written.failed())
        throw UserError{out + ": the solid modeller could not write the shapes (" + statusText(written.code) + ")"};
    output.commit();
    return invalid;
}

void exportShapes(AcDbDatabase* db, const ExportArgs& args, const std::vector<Exported>& entities, EntitySkips& skips,
                  HostBodyExportFormat format, const std::string& out)
{
    // Solids and surfaces are written from their bodies; every other entity from the faces of
    // the meshes it draws (a fitting's shells), so what is written is what is drawn.
    std::vector<AcDbObjectId> drawn;
    for (const Exported& e : entities)
        if (!hasBody(e.id))
            drawn.push_back(e.id);
    std::map<AcDbHandle, std::vector<std::vector<AcGePoint3d>>> facesByHandle;
    for (const HostEntityRecording& rec : recordEntities(db, drawn, skips, "exporting")) {
        std::vector<std::vector<AcGePoint3d>>& faces = facesByHandle[rec.handle];
        for (const HostPrimitive& prim : rec.primitives)
            hostMeshFaces(prim, faces);
    }
    std::vector<std::unique_ptr<OpenEntity>> opened;
    std::vector<ShapePart> parts;
    std::vector<const Exported*> noShape;
    for (const Exported& e : entities) {
        Acad::ErrorStatus es = Acad::eOk;
        auto ent = std::make_unique<OpenEntity>(e.id, AcDb::kForRead, es);
        if (!*ent)
            continue; // named when the entities were chosen
        ShapePart p{&e, {}};
        p.part.name = partName(e);
        if (hasBody(e.id)) {
            p.part.body = ent->get();
        } else {
            auto found = facesByHandle.find(e.id.handle());
            if (found == facesByHandle.end() || found->second.empty()) {
                noShape.push_back(&e);
                continue;
            }
            p.part.faces = std::move(found->second);
        }
        opened.push_back(std::move(ent));
        parts.push_back(std::move(p));
    }
    if (parts.empty())
        throw UserError{args.file + ": no solids, surfaces or shells to export"};

    // One file, or with --stl-each one file per part in the folder.
    nlohmann::ordered_json exported = nlohmann::ordered_json::array();
    std::vector<const Exported*> invalid;
    if (args.stlEach.empty()) {
        const std::vector<int> left = writeParts(db, parts, format, out);
        if (left.size() == parts.size())
            throw UserError{args.file + ": no valid solids, surfaces or shells to export"};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (std::find(left.begin(), left.end(), int(i)) != left.end())
                invalid.push_back(parts[i].entity);
            else
                exported.push_back(entityJson(*parts[i].entity));
        }
    } else {
        for (const ShapePart& p : parts) {
            const std::string file = args.stlEach + (args.stlEach.back() == '/' ? "" : "/") + partFileName(*p.entity);
            if (!writeParts(db, {p}, format, file).empty()) {
                invalid.push_back(p.entity);
                continue;
            }
            nlohmann::ordered_json j = entityJson(*p.entity);
            j["output"] = file;
            exported.push_back(std::move(j));
        }
        if (exported.empty())
            throw UserError{args.file + ": no valid solids, surfaces or shells to export"};
    }
    for (const Exported* e : invalid)
        std::cerr << "ducthost: " << args.file << ": " << partName(*e)
                  << ": its body is empty or not a valid shape; left out\n";
    if (!noShape.empty())
        // Over several drawings each line says whose entities it names.
        std::cerr << "ducthost: " << (batchDrawingCount() > 1 ? args.file + ": " : "") << "left out " << noShape.size()
                  << (noShape.size() == 1 ? " entity" : " entities") << " with no 3-D shape: " << handleRanges(noShape)
                  << "\n";
    if (!args.json)
        return;
    nlohmann::ordered_json noShapeJson = nlohmann::ordered_json::array(), invalidJson = nlohmann::ordered_json::array();
    for (const Exported* e : noShape)
        noShapeJson.push_back(entityJson(*e));
    for (const Exported* e : invalid)
        invalidJson.push_back(entityJson(*e));
    printJson({{"file", args.file},
               {"format", format == HostBodyExportFormat::kStep ? "step" : "stl"},
               {"output", args.stlEach.empty() ? out : args.stlEach},
               {"exported", std::move(exported)},
               {"noShape", std::move(noShapeJson)},
               {"invalidBody", std::move(invalidJson)}});
}

} // namespace

void addExportCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "export");
    auto args = std::make_shared<ExportArgs>();
    cmd->add_option("--dxf", args->dxf, "Write what the entities draw as DXF to this file")
        ->type_name("OUT")
        ->check(outputPathValidator());
    cmd->add_option("--step", args->step, "Write the solids, surfaces and shells as STEP to this file")
        ->type_name("OUT")
        ->check(outputPathValidator());
    cmd->add_option("--stl", args->stl, "Write the solids, surfaces and shells as STL to this file")
        ->type_name("OUT")
        ->check(outputPathValidator());
    cmd->add_option(
           "--stl-each", args->stlEach,
           "Write the solids, surfaces and shells as STL, one file per entity (HANDLE-CLASS.stl), into this folder")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    addDrawingsArgument(cmd, args->file,
                        {{"--dxf", &args->dxf, [] { return std::string(".dxf"); }},
                         {"--step", &args->step, [] { return std::string(".step"); }},
                         {"--stl", &args->stl, [] { return std::string(".stl"); }}});
    cmd->add_option("--only", args->only, "Only the entities of these classes, as info lists them (default: all)")
        ->type_name("CLASS[,CLASS]")
        ->delimiter(',');
    addHandleOption(cmd, args->handle, false)->description("Only the entity with this handle (hexadecimal)");
    addJsonFlag(cmd, args->json)->description("Print what was exported and what was left out as JSON");
    cmd->callback([&runner, args] {
        if (int(!args->dxf.empty()) + int(!args->step.empty()) + int(!args->stl.empty()) +
                int(!args->stlEach.empty()) !=
            1)
            throw CLI::ValidationError("give exactly one of --dxf, --step, --stl and --stl-each");
        if (!args->stlEach.empty() && batchDrawingCount() > 1)
            throw CLI::ValidationError("--stl-each",
                                       "takes one drawing at a time: its files are named after the entities");
        if (args->json && (args->dxf == "-" || args->step == "-" || args->stl == "-"))
            throw CLI::ValidationError("--json", "the export goes to standard output: give it a file");
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            EntitySkips skips(args->file);
            const std::vector<Exported> entities = exportedEntities(db, *args, skips);
            if (!args->dxf.empty())
                exportDxf(session, db, *args, entities, skips);
            else if (!args->step.empty())
                exportShapes(db, *args, entities, skips, HostBodyExportFormat::kStep, args->step);
            else
                exportShapes(db, *args, entities, skips, HostBodyExportFormat::kStl, args->stl);
            return skips.status();
        };
    });
}
