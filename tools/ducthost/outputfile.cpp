// Output files written to a temporary and renamed over the target on success.
#include "outputfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "commands.h"

std::string temporaryPathBeside(const std::string& target)
{
    const auto slash = target.rfind('/');
    const auto dot = target.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExt ? target.substr(0, dot) : target;
    const std::string ext = hasExt ? target.substr(dot) : std::string();
    return stem + ".tmp-" + std::to_string(::getpid()) + ext;
}

OutputFile::OutputFile(std::string target) : m_target(std::move(target)), m_temp(temporaryPathBeside(m_target)) {}

OutputFile::~OutputFile()
{
    if (!m_committed)
        std::remove(m_temp.c_str());
}

void OutputFile::write(const std::string& content)
{
    std::ofstream out(m_temp, std::ios::binary | std::ios::trunc);
    if (!out)
        throw UserError{m_target + ": cannot write (" + std::strerror(errno) + ")"};
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out)
        throw UserError{m_target + ": cannot write (" + std::strerror(errno) + ")"};
}

void OutputFile::commit()
{
    if (::access(m_temp.c_str(), F_OK) != 0)
        throw UserError{m_target + ": nothing was written"};
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        throw UserError{m_target + ": cannot write (" + std::strerror(errno) + ")"};
    m_committed = true;
}
