// A progress line on standard error while long work runs, shown only on a terminal.
#pragma once
#include <cstddef>
#include <string>

class Progress {
public:
    // Work of fewer than `minimum` steps finishes too quickly to be worth a line.
    Progress(std::string label, std::size_t total, std::size_t minimum = 200);
    ~Progress(); // clears the line
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void step();

private:
    std::string m_label;
    std::size_t m_total;
    std::size_t m_done = 0;
    int m_lastPercent = -1;
    bool m_shown;
};
