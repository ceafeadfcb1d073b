// Output files of the commands, through the host's replacing writer.
#include "outputfile.h"

#include "commands.h"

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

void OutputFile::commit()
{
    m_stream.flush();
    if (!m_buffer.failure().empty())
        fail(m_buffer.failure());
    std::string reason;
    if (!m_file.commit(reason))
        fail(reason);
}

OutputFile::Buffer::Buffer(HostOutputFile& file) : m_file(file) { setp(m_bytes, m_bytes + sizeof m_bytes); }

bool OutputFile::Buffer::drain()
{
    if (!m_failure.empty())
        return false;
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    if (size > 0 && !m_file.write(pbase(), size, m_failure))
        return false;
    setp(m_bytes, m_bytes + sizeof m_bytes);
    return true;
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type ch)
{
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int OutputFile::Buffer::sync() { return drain() ? 0 : -1; }
