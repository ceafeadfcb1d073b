// Checks of exported STL files with admesh: each named solid of an ASCII file on its own.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// What admesh says of one STL solid, checking exact edges only.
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

// The solids of an ASCII STL file by name, each written to a file of its own for admesh.
inline std::map<std::string, std::string> splitStl(const std::string& path, const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    std::ifstream in(path);
    std::string line, name, body;
    while (std::getline(in, line)) {
        if (line.rfind("solid ", 0) == 0) {
            name = line.substr(6);
            body.clear();
        }
        body += line + "\n";
        if (line.rfind("endsolid", 0) == 0) {
            const std::string part = (dir / ("part" + std::to_string(files.size()) + ".stl")).string();
            std::ofstream(part) << body;
            files[name] = part;
        }
    }
    return files;
}
