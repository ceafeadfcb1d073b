// `ducthost dump`: every record as JSON: handle, class, owner, proxy or not, and each filed
// item with its type and value.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "help.h"
#include "drawing.h"
#include "jsonout.h"
#include "options.h"
#include "progress.h"
#include "recordclass.h"
#include "recorditems.h"
#include "session.h"
#include "status.h"

namespace {

nlohmann::ordered_json objectJson(const AcDbObject* obj)
{
    const RecordClass rc = recordClassOf(obj);
    const RecordItems record = recordItemsOf(obj);
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const HostFilerItem& item : record.items)
        items.push_back({{"type", AcDb::filerItemTypeName(item.type)}, {"value", itemValueJson(item)}});
    nlohmann::ordered_json j = {{"handle", obj->handle().asHex()},
                                {"class", rc.name},
                                {"owner", obj->ownerId().isNull() ? std::string("0") : obj->ownerId().handle().asHex()},
                                {"proxy", rc.proxy},
                                {"items", std::move(items)}};
    if (record.status != Acad::eOk)
        j["error"] = "dwgOutFields answered " + statusText(record.status);
    else if (record.split.failed())
        j["error"] = record.split.placedText();
    return j;
}

} // namespace

void addDumpCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "dump");
    struct Args {
        std::string file;
        std::string handle;
        bool json = false; // the only form; accepted for scripts that pass it
    };
    auto args = std::make_shared<Args>();
    addDrawingArgument(cmd, args->file);
    addHandleOption(cmd, args->handle, false)
        ->description("Only the record with this handle (hexadecimal; default: every record)");
    addJsonFlag(cmd, args->json);
    cmd->callback([&runner, args] {
        runner = [args](HostSession& session) -> int {
            AcDbDatabase* db = session.openDrawing(args->file);
            const std::vector<AcDbObjectId> ids =
                args->handle.empty() ? db->allObjectIds()
                                     : std::vector<AcDbObjectId>{objectIdFromHandleText(db, args->file, args->handle)};
            // Streamed: the whole document of a large drawing took many times the file's size.
            Progress progress("dumping", ids.size());
            JsonArrayPrinter objects("objects");
            for (const AcDbObjectId& id : ids) {
                objects.add(objectJson(OpenObject(id, AcDb::kForRead, args->file).get()));
                progress.step();
            }
            objects.finish();
            return 0;
        };
    });
}
