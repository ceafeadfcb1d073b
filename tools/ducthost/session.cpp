// Loading and unloading the plug-ins of one run of the host program, and the drawings it opens.
#include "session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "commands.h"
#include "db/dbdatabase.h"
#include "status.h"
#include "rx/rxdlinkr.h"

HostSession::HostSession() = default;

HostSession::~HostSession()
{
    closeDrawings();
    acrxDynamicLinker()->unloadAll();
}

void HostSession::closeDrawings()
{
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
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

std::string HostSession::enablerPath() { return programFolder() + "/ductenabler.so"; }
std::string HostSession::designAppPath() { return programFolder() + "/designapp.so"; }

bool HostSession::start(bool loadEnabler, const std::vector<std::string>& extraPlugins, std::string& error)
{
    std::vector<std::string> plugins;
    if (loadEnabler)
        plugins.push_back(enablerPath());
    plugins.insert(plugins.end(), extraPlugins.begin(), extraPlugins.end());
    for (const std::string& path : plugins) {
        if (!acrxDynamicLinker()->loadModule(path, error))
            return false;
    }
    return true;
}

AcDbDatabase* HostSession::newDrawing()
{
    m_drawings.push_back(std::make_unique<AcDbDatabase>(true));
    acdbHostApplicationServices()->setWorkingDatabase(m_drawings.back().get());
    return m_drawings.back().get();
}

AcDbDatabase* HostSession::openDrawing(const std::string& path)
{
    // The reader's own statuses do not tell a missing file from an unreadable one; the
    // file system does.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw UserError{path + ": " + std::strerror(errno)};
    if (S_ISDIR(st.st_mode))
        throw UserError{path + ": is a folder, not a drawing"};
    if (::access(path.c_str(), R_OK) != 0)
        throw UserError{path + ": " + std::strerror(errno)};

    auto db = std::make_unique<AcDbDatabase>(false);
    AcDbFileReport report;
    const Acad::ErrorStatus es = db->readDwgFile(path.c_str(), &report);
    if (es != Acad::eOk) {
        const std::string why = report.problems.empty() ? statusText(es) : report.problems.front().reason;
        throw UserError{path + ": not a readable drawing (" + why + ")"};
    }
    AcDbDatabase* result = db.get();
    m_drawings.push_back(std::move(db));
    acdbHostApplicationServices()->setWorkingDatabase(result);
    return result;
}

