// One run of the host program: the plug-ins it loaded and their orderly unloading.
#pragma once
#include <string>
#include <vector>

class HostSession {
public:
    HostSession() = default;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;
    // Unloads every plug-in (kUnloadAppMsg; unmapped only when it unlocked itself).
    ~HostSession();

    // Loads the enabler (unless told not to) and the extra plug-ins. On failure returns false
    // with one line naming the file and what is wrong.
    bool start(bool loadEnabler, const std::vector<std::string>& extraPlugins, std::string& error);

    // The folder of the running program, where the enabler and designapp are built.
    static std::string programFolder();
    static std::string enablerPath();
    static std::string designAppPath();
};
