// Pictures through the picture module, mapped from the program's folder (installed: its plug-in
// folder) the first time one is made.
#include "svgraster.h"

#include <dlfcn.h>

#include <algorithm>

#include "commands.h"
#include "session.h"

namespace {

struct PictureModule {
    DucthostRenderSvgFn render = nullptr;
    std::string whyMissing;   // one line, when render is null
};

// Every message of the program is one line; the loader's and the libraries' may not be.
std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string lastLoaderError()
{
    const char* text = dlerror();
    return oneLine(text != nullptr ? text : "unknown error");
}

// Loaded once per run; never unloaded, since the picture libraries keep caches (fonts) that
// outlive any one picture.
const PictureModule& pictureModule()
{
    static const PictureModule module = []() {
        PictureModule m;
        const std::string path = HostSession::picturesModulePath();
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            m.whyMissing = lastLoaderError();
            return m;
        }
        m.render = reinterpret_cast<DucthostRenderSvgFn>(dlsym(library, DUCTHOST_PICTURES_ENTRY));
        if (m.render == nullptr)
            m.whyMissing = lastLoaderError();   // names the file and the missing entry point
        return m;
    }();
    return module;
}

} // namespace

std::string renderSvgAs(const std::string& svg, PictureFormat format, const std::string& target)
{
    const PictureModule& module = pictureModule();
    if (module.render == nullptr)
        throw UserError{target + ": PNG and PDF pictures need the picture module, which did not load (" +
                        module.whyMissing + ")"};
    std::string bytes, error;
    if (!module.render(svg, format, bytes, error))
        throw UserError{target + ": " + oneLine(error)};
    return bytes;
}
