// `ducthost demo`: has the design-application stand-in build the demo drawing, saves it and
// renders it.
#include <dlfcn.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>

#include "commands.h"
#include "help.h"
#include "designapp/demo.h"
#include "drawing.h"
#include "gi/giwriters.h"
#include "outputfile.h"
#include "recording.h"
#include "rx/rxdlinkr.h"
#include "session.h"
#include "status.h"
#include "text/codepage.h"

namespace {

// The builder of whichever loaded plug-in exports it; designapp is loaded when none does.
DesignAppBuildDemoFn findDemoBuilder()
{
    for (const HostLoadedModule& m : acrxDynamicLinker()->loadedModules())
        if (void* fn = dlsym(m.handle, "designappBuildDemo"))
            return reinterpret_cast<DesignAppBuildDemoFn>(fn);
    if (const HostResult loaded = acrxDynamicLinker()->loadModule(HostSession::designAppPath()); loaded.failed())
        throw UserError{HostSession::designAppPath() + ": " + loaded.detail};
    void* fn = dlsym(acrxDynamicLinker()->loadedModules().back().handle, "designappBuildDemo");
    if (fn == nullptr)
        throw UserError{HostSession::designAppPath() + ": does not build a demo drawing"};
    return reinterpret_cast<DesignAppBuildDemoFn>(fn);
}

// Creates each missing folder along the path, parents first. For "a/b" it makes "a", then "a/b";
// for "/a" the empty piece before the slash is skipped.
void makeFolders(const std::string& dir)
{
    std::string path;
    std::size_t start = 0;
    while (start <= dir.size()) {
        const std::size_t slash = dir.find('/', start);
        path = dir.substr(0, slash == std::string::npos ? dir.size() : slash);
        if (!path.empty() && ::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
            throw UserError{path + ": " + std::strerror(errno)};
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // EEXIST is also what mkdir answers when a plain file has that name, so the final path is
    // checked to be a folder. An empty path fails here too.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw UserError{dir + ": not a folder"};
}

} // namespace

void addDemoCommand(CLI::App& app, CommandRunner& runner)
{
    CLI::App* cmd = addCommand(app, "demo");
    auto dir = std::make_shared<std::string>("demo-out");
    cmd->add_option("--out", *dir, "The folder to write demo.drw and demo.svg to, made when missing")
        ->type_name("DIR")
        ->capture_default_str();
    cmd->callback([&runner, dir] {
        runner = [dir](HostSession& session) -> int {
            if (!acrxClassDictionary()->has(ACRX_T("SAGenFitting")))
                throw UserError{"the demo needs the object enabler (do not pass --no-enabler)"};
            const DesignAppBuildDemoFn build = findDemoBuilder();
            makeFolders(*dir);
            AcDbDatabase* db = session.newDrawing();
            const Acad::ErrorStatus es = build(db);
            if (es != Acad::eOk)
                throw UserError{"building the demo drawing failed (" + statusText(es) + ")"};

            const std::string drawingPath = *dir + "/demo.drw";
            const std::string svgPath = *dir + "/demo.svg";
            EntitySkips skips(svgPath);
            const auto recordings = recordEntities(db, modelSpaceEntityIds(db), skips, "rendering");
            HostSvgOptions options;
            options.view = HostView::kIso;
            options.layerColors = db->layerColors();
            OutputFile svg(svgPath);
            hostWriteSvg(recordings, options, svg.stream());
            saveDrawing(db, drawingPath);
            svg.commit();

            std::map<std::string, int> counts;
            for (const AcDbObjectId& id : db->allObjectIds())
                if (AcRxClass* cls = id.objectClass())
                    ++counts[hostWideToUtf8(cls->name())];
            for (const auto& [name, count] : counts)
                std::cout << name << " " << count << "\n";
            std::cout << "wrote " << drawingPath << " and " << svgPath << "\n";
            return 0;
        };
    });
}
