// Output files of the commands, through the host's replacing writer.
#include "outputfile.h"

#include "commands.h"

OutputFile::OutputFile(std::string target) : m_target(std::move(target))
{
    if (const HostResult opened = m_file.open(m_target); opened.failed())
        fail(opened);
}

void OutputFile::fail(const HostResult& failure) const
{
    throw UserError{(m_target == "-" ? std::string("standard output") : m_target) + ": cannot write (" +
                    failure.detail + ")"};
}

void OutputFile::commit()
{
    m_stream.flush();
    if (m_buffer.failure().failed())
        fail(m_buffer.failure());
    if (const HostResult committed = m_file.commit(); committed.failed())
        fail(committed);
}

OutputFile::Buffer::Buffer(HostOutputFile& file) : m_file(file) { setp(m_bytes, m_bytes + sizeof m_bytes); }

bool OutputFile::Buffer::drain()
{
    if (m_failure.failed())
        return false;
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    if (size > 0 && (m_failure = m_file.write(pbase(), size)).failed())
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
