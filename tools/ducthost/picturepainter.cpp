// Pictures through the picture module, mapped from the program's folder (installed: its plug-in
// folder) the first time one is made.
#include "picturepainter.h"

#include <dlfcn.h>

#include <algorithm>

#include "commands.h"
#include "session.h"

namespace {

struct PictureModule {
    DucthostOpenPictureFn open = nullptr;
    std::string whyMissing; // one line, when open is null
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
        m.open = reinterpret_cast<DucthostOpenPictureFn>(dlsym(library, DUCTHOST_PICTURES_ENTRY));
        if (m.open == nullptr)
            m.whyMissing = lastLoaderError(); // names the file and the missing entry point
        return m;
    }();
    return module;
}

void writePicture(void* closure, const char* data, std::size_t size)
{
    static_cast<std::ostream*>(closure)->write(data, static_cast<std::streamsize>(size));
}

} // namespace

PicturePainter::PicturePainter(std::string target, PictureFormat format, std::ostream& out)
    : m_target(std::move(target))
{
    const PictureModule& module = pictureModule();
    if (module.open == nullptr)
        throw UserError{m_target + ": PNG and PDF pictures need the picture module, which did not load (" +
                        module.whyMissing + ")"};
    std::string error;
    m_picture.reset(module.open(format, writePicture, &out, error));
    if (m_picture == nullptr)
        throw UserError{m_target + ": " + oneLine(error)};
}

PicturePainter::~PicturePainter() = default;

void PicturePainter::finish()
{
    std::string error;
    if (!m_picture->finish(error))
        throw UserError{m_target + ": " + oneLine(error)};
}
