// Loading and unloading the plug-ins of one run of the host program.
#include "session.h"

#include <unistd.h>

#include <climits>

#include "rx/rxdlinkr.h"

HostSession::~HostSession() { acrxDynamicLinker()->unloadAll(); }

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
