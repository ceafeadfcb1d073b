// Output files of the commands, through the host's replacing writer.
#include "outputfile.h"

#include "commands.h"

// Each step passes its work to the host's file object and turns a false result into a UserError
// through fail. The order is construct, fill, commit: without commit the content is not put in
// place.
OutputFile::OutputFile(std::string target) : m_target(std::move(target))
{
    std::string reason;
    if (!m_file.open(m_target, reason))
        fail(reason);
}

void OutputFile::fail(const std::string& reason) const
{
    throw UserError{(m_target == "-" ? std::string("standard output") : m_target) + ": cannot write (" + reason + ")"};
}

void OutputFile::write(const std::string& content)
{
    std::string reason;
    if (!m_file.write(content.data(), content.size(), reason))
        fail(reason);
}

void OutputFile::commit()
{
    std::string reason;
    if (!m_file.commit(reason))
        fail(reason);
}
