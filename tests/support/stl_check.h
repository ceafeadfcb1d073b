// Checks of exported STL files with admesh.
#pragma once
#include <cstdio>
#include <map>
#include <string>

// What admesh says of an STL file, checking exact edges only.
inline std::map<std::string, double> admesh(const std::string& path)
{
    std::map<std::string, double> facts;
    FILE* pipe = ::popen(("admesh -e '" + path + "' 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return facts;
    char line[512];
    const std::pair<const char*, const char*> keys[] = {{"Number of facets", "facets"},
                                                        {"Total disconnected facets", "disconnected"},
                                                        {"Degenerate facets", "degenerate"},
                                                        {"Backwards edges", "backwards"},
                                                        {"Volume", "volume"}};
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text = line;
        for (const auto& key : keys) {
            const std::size_t at = text.find(key.first);
            if (at == std::string::npos)
                continue;
            const std::size_t colon = text.find(':', at);
            if (colon != std::string::npos)
                facts[key.second] = std::stod(text.substr(colon + 1));
        }
    }
    ::pclose(pipe);
    return facts;
}
