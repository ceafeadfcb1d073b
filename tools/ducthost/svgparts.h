// An SVG cut into documents that draw the same picture one over the other.
#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

// The SVG writer's document cut into whole documents that, drawn one over the other, draw the
// same picture: each part repeats the document's opening and the groups open where it starts,
// and closes them where it ends; cuts fall after an entity's group closes, once a part holds
// `partBytes`. Definitions and style (<defs>, <style>) are repeated in every part after them;
// other elements outside the groups (the background) are drawn once, in their own part.
class SvgParts {
public:
    SvgParts(std::istream& svg, std::size_t partBytes) : m_svg(svg), m_partBytes(partBytes) {}
    bool next(std::string& part);

private:
    std::istream& m_svg;
    std::size_t m_partBytes;
    std::string m_head;                     // the XML declaration and the <svg> element's opening
    std::string m_openGroups;               // the opening lines of the groups open at the cut
    std::vector<std::size_t> m_groupStarts; // where each open group's line starts in m_openGroups
    bool m_done = false;
};
