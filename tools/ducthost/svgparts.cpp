// Cutting the SVG writer's document into parts at the close of an entity's group.
#include "svgparts.h"

namespace {

bool startsElement(const std::string& line, const char* name)
{
    const std::string opening = std::string("<") + name;
    return line.compare(0, opening.size(), opening) == 0 &&
           (line.size() == opening.size() || line[opening.size()] == ' ' || line[opening.size()] == '>' ||
            line[opening.size()] == '/');
}

} // namespace

bool SvgParts::next(std::string& part)
{
    if (m_done)
        return false;
    part = m_head + m_openGroups;
    const std::size_t start = part.size();
    std::string line;
    while (std::getline(m_svg, line)) {
        // Text is escaped, so a line that starts with a tag is one: content never starts a line with '<'.
        if (line.rfind("<?xml", 0) == 0 || line.rfind("<svg", 0) == 0) {
            m_head += line + '\n';
            part += line + '\n';
            continue;
        }
        // Definitions and style hold for every part after them: each part repeats them.
        if (startsElement(line, "defs") || startsElement(line, "style")) {
            const std::string end = line.rfind("<defs", 0) == 0 ? "</defs>" : "</style>";
            std::string element = line + '\n';
            const bool closedAtOnce = line.size() >= 2 && line.compare(line.size() - 2, 2, "/>") == 0;
            while (!closedAtOnce && element.find(end) == std::string::npos && std::getline(m_svg, line))
                element += line + '\n';
            m_head += element;
            part += element;
            continue;
        }
        if (line == "</svg>") {
            part += "</svg>\n";
            m_done = true;
            return true;
        }
        part += line;
        part += '\n';
        if (line.rfind("<g", 0) == 0 && line.size() > 2 && (line[2] == ' ' || line[2] == '>') &&
            line.compare(line.size() - 2, 2, "/>") != 0) {
            m_groupStarts.push_back(m_openGroups.size());
            m_openGroups += line + '\n';
        } else if (line == "</g>" && !m_groupStarts.empty()) {
            m_openGroups.resize(m_groupStarts.back());
            m_groupStarts.pop_back();
            if (part.size() - start >= m_partBytes) {
                for (std::size_t i = 0; i < m_groupStarts.size(); ++i)
                    part += "</g>\n";
                part += "</svg>\n";
                return true;
            }
        }
    }
    // A document without its end: handed on whole, for the picture library to judge.
    m_done = true;
    return part.size() > start;
}
