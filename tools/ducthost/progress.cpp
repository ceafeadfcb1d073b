// A progress line on standard error, only on a terminal.
#include "progress.h"

#include <unistd.h>

#include <cstdio>

// Counts steps and redraws one line when the whole percentage changes. Whether it shows is decided
// once, here; a total of 0 never shows, which keeps step from dividing by zero.
Progress::Progress(std::string label, std::size_t total, std::size_t minimum)
    : m_label(std::move(label)), m_total(total), m_shown(total >= minimum && total > 0 && ::isatty(2) != 0)
{
}

Progress::~Progress()
{
    // A drawn line is the label plus five characters, as in "  42%", so eight blanks cover it.
    if (m_shown && m_lastPercent >= 0)
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(m_label.size()) + 8, "");
}

void Progress::step()
{
    ++m_done;
    if (!m_shown)
        return;
    const int percent = static_cast<int>(m_done * 100 / m_total);
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    std::fprintf(stderr, "\r%s %3d%%", m_label.c_str(), percent);
    std::fflush(stderr);
}
