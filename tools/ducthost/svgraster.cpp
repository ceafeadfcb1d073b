// Pictures through the picture module, mapped from beside the program the first time one is made.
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

std::string lastLoaderError()
{
    const char* text = dlerror();
    std::string why = text != nullptr ? text : "unknown error";
    std::replace(why.begin(), why.end(), '\n', ' ');
    return why;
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
        throw UserError{target + ": " + error};
    return bytes;
}
