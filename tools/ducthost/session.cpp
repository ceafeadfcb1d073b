// Loading and unloading the plug-ins of one run of the host program, and the drawings it opens.
#include "session.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "commands.h"
#include "db/dbdatabase.h"
#include "picturemodule.h"
#include "status.h"
#include "workbookmodule.h"
#include "rx/rxdlinkr.h"

HostSession::HostSession() = default;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

} // namespace

HostSession::~HostSession()
{
    if (m_endsWithProcess && !kLeakChecked) {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        for (std::unique_ptr<AcDbDatabase>& db : m_drawings)
            (void)db.release();
    }
    closeDrawings();
    acrxDynamicLinker()->unloadAll();
    if (m_stdinCopy >= 0)
        ::close(m_stdinCopy);
}

std::string inputName(const std::string& path) { return path == "-" ? "standard input" : path; }

namespace {

// The argument each open drawing was read from.
std::map<const AcDbDatabase*, std::string>& drawingArguments()
{
    static std::map<const AcDbDatabase*, std::string> arguments;
    return arguments;
}

} // namespace

std::string drawingName(const AcDbDatabase* db)
{
    const auto found = drawingArguments().find(db);
    return found != drawingArguments().end() ? inputName(found->second) : std::string("the drawing");
}

std::string HostSession::inputPath(const std::string& path)
{
    if (path != "-")
        return path;
    if (m_stdinCopy < 0) {
        // The reader reads the drawing by name; a memory file can be read again where a pipe
        // cannot.
        const int fd = ::memfd_create("stdin.drw", MFD_CLOEXEC);
        if (fd < 0)
            throw UserError{"standard input: " + std::string(std::strerror(errno))};
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (n > 0 && ::write(fd, buf, static_cast<std::size_t>(n)) != n)) {
                const std::string reason = std::strerror(errno);
                ::close(fd);
                throw UserError{"standard input: " + reason};
            }
            if (n == 0)
                break;
        }
        m_stdinCopy = fd;
    }
    return "/proc/self/fd/" + std::to_string(m_stdinCopy);
}

void HostSession::closeDrawings()
{
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    m_readReports.clear();
    drawingArguments().clear();
    m_drawings.clear();
}

std::string HostSession::programFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

namespace {

// Beside the program in the build; in the plug-in folder once installed.
std::string bundledPlugin(const std::string& name)
{
    const std::string beside = HostSession::programFolder() + "/" + name;
    const std::string installed = HostSession::programFolder() + "/" DUCTHOST_PLUGIN_DIR "/" + name;
    return ::access(beside.c_str(), F_OK) != 0 && ::access(installed.c_str(), F_OK) == 0 ? installed : beside;
}

} // namespace

std::string HostSession::enablerPath() { return bundledPlugin("ductenabler.so"); }
std::string HostSession::designAppPath() { return bundledPlugin("designapp.so"); }
std::string HostSession::picturesModulePath() { return bundledPlugin(DUCTHOST_PICTURES_LIBRARY); }
std::string HostSession::workbookModulePath() { return bundledPlugin(DUCTHOST_WORKBOOK_LIBRARY); }

namespace {

bool isFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A plug-in named without a folder is looked for in the current folder, then beside the
// program, then in the installed plug-in folder; never along the system's library path, which
// would load some other file.
bool pluginPath(const std::string& name, std::string& path, std::string& error)
{
    if (name.find('/') != std::string::npos) {
        path = name;
        return true;
    }
    const std::vector<std::string> candidates = {"./" + name, HostSession::programFolder() + "/" + name,
                                                 HostSession::programFolder() + "/" DUCTHOST_PLUGIN_DIR "/" + name};
    std::string tried;
    for (const std::string& candidate : candidates) {
        if (isFile(candidate)) {
            path = candidate;
            return true;
        }
        tried += (tried.empty() ? "" : &candidate == &candidates.back() ? " and " : ", ") + candidate;
    }
    error = name + ": no such plug-in (tried " + tried + ")";
    return false;
}

} // namespace

bool HostSession::start(bool loadEnabler, const std::vector<std::string>& extraPlugins, std::string& error)
{
    std::vector<std::string> plugins;
    if (loadEnabler)
        plugins.push_back(enablerPath());
    for (const std::string& name : extraPlugins) {
        std::string path;
        if (!pluginPath(name, path, error))
            return false;
        plugins.push_back(path);
    }
    for (const std::string& path : plugins) {
        if (const HostResult loaded = acrxDynamicLinker()->loadModule(path); loaded.failed()) {
            error = path + ": " + loaded.detail;
            return false;
        }
    }
    return true;
}

void HostSession::closeDrawing(AcDbDatabase* db)
{
    if (acdbHostApplicationServices()->workingDatabase() == db)
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    for (auto it = m_drawings.begin(); it != m_drawings.end(); ++it)
        if (it->get() == db) {
            m_readReports.erase(db);
            drawingArguments().erase(db);
            m_drawings.erase(it);
            // The drawing's objects are many small blocks; the allocator keeps their pages
            // unless told, and what the command makes next (a picture's text) would come on top.
            ::malloc_trim(0);
            return;
        }
}

const HostFileReport& HostSession::readReport(const AcDbDatabase* db) const
{
    static const HostFileReport kNothingRead;
    const auto found = m_readReports.find(db);
    return found != m_readReports.end() ? found->second : kNothingRead;
}

AcDbDatabase* HostSession::newDrawing()
{
    m_drawings.push_back(std::make_unique<AcDbDatabase>(true));
    acdbHostApplicationServices()->setWorkingDatabase(m_drawings.back().get());
    return m_drawings.back().get();
}

std::string HostSession::readablePath(const std::string& path)
{
    const std::string file = inputPath(path);
    // The reader's own statuses do not tell a missing file from an unreadable one; the
    // file system does.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        throw UserError{path + ": " + std::strerror(errno)};
    if (S_ISDIR(st.st_mode))
        throw UserError{path + ": is a folder, not a drawing"};
    if (::access(file.c_str(), R_OK) != 0)
        throw UserError{path + ": " + std::strerror(errno)};
    return file;
}

AcDbDatabase* HostSession::openDrawing(const std::string& path)
{
    const std::string file = readablePath(path);
    auto db = std::make_unique<AcDbDatabase>(false);
    HostFileReport report;
    const Acad::ErrorStatus es = db->readDwgFile(file.c_str(), &report);
    if (es != Acad::eOk) {
        const std::string why = report.problems.empty() ? statusText(es) : report.problems.front().detail;
        throw UserError{inputName(path) + ": not a readable drawing (" + why + ")"};
    }
    if (path == "-")
        db->setFileName(u""); // not the memory file's number
    AcDbDatabase* result = db.get();
    m_readReports[result] = std::move(report);
    drawingArguments()[result] = path;
    m_drawings.push_back(std::move(db));
    acdbHostApplicationServices()->setWorkingDatabase(result);
    acrxDynamicLinker()->sendLoadDwgMessage();
    return result;
}
