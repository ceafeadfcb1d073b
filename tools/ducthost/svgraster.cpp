// Pictures through the picture module, mapped from the program's folder (installed: its plug-in
// folder) the first time one is made.
#include "svgraster.h"

#include <dlfcn.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "commands.h"
#include "session.h"

namespace {

struct PictureModule {
    DucthostRenderSvgFn render = nullptr;
    std::string whyMissing; // one line, when render is null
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
            m.whyMissing = lastLoaderError(); // names the file and the missing entry point
        return m;
    }();
    return module;
}

} // namespace

SvgPicture::SvgPicture(std::string target) : m_target(std::move(target))
{
    // In TMPDIR (else /tmp), made by mkstemp: a name nobody else can have taken or linked.
    std::error_code noFolder;
    std::filesystem::path folder = std::filesystem::temp_directory_path(noFolder);
    if (noFolder)
        throw UserError{m_target + ": no folder for the picture's temporary file (" + noFolder.message() + ")"};
    std::string path = (folder / "ducthost-picture-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0)
        throw UserError{m_target + ": no temporary file for the picture in " + folder.string() + " (" +
                        std::strerror(errno) + ")"};
    m_file.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    ::close(fd);
    ::unlink(path.c_str());
    if (!m_file)
        throw UserError{m_target + ": no temporary file for the picture"};
}

SvgPicture::~SvgPicture() = default;

namespace {

// Parts of some megabytes: the picture library's tree of a part is ten times its text.
constexpr std::size_t kSvgPartBytes = std::size_t(4) << 20;

bool nextPart(void* closure, std::string& part) { return static_cast<SvgParts*>(closure)->next(part); }

void writePicture(void* closure, const char* data, std::size_t size)
{
    static_cast<std::ostream*>(closure)->write(data, static_cast<std::streamsize>(size));
}

} // namespace

void SvgPicture::render(PictureFormat format, std::ostream& out)
{
    m_file.flush();
    if (!m_file)
        throw UserError{m_target + ": the picture's temporary file cannot be written"};
    m_file.seekg(0);
    const PictureModule& module = pictureModule();
    if (module.render == nullptr)
        throw UserError{m_target + ": PNG and PDF pictures need the picture module, which did not load (" +
                        module.whyMissing + ")"};
    SvgParts parts(m_file, kSvgPartBytes);
    std::string error;
    if (!module.render(format, nextPart, &parts, writePicture, &out, error))
        throw UserError{m_target + ": " + oneLine(error)};
}
