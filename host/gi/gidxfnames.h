// Names of DXF symbol table entries (layers, text styles) as a DXF reader accepts them: none of
// the characters a name may not hold, nothing the file's code page turns into '?', and no two
// alike, as readers compare names (without regard to case).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

class HostDxfNames {
public:
    // `reserved` names (ASCII) are taken already but for themselves (the layer "0").
    explicit HostDxfNames(const std::vector<std::string>& reserved = {});
    // The name `original` is written as (as the file's bytes): the same for the same original,
    // an empty original as `emptyAs`; characters a name may not hold become '_', and a name that
    // cleans to one already taken gets "_2", "_3", ... .
    const std::string& name(const std::u16string& original, const std::string& emptyAs = "0");
    // The originals written otherwise than they are (an empty one as `emptyAs` is not), in the
    // order first met, with what they are written as.
    const std::vector<std::pair<std::u16string, std::string>>& renamed() const { return m_renamed; }

private:
    std::map<std::u16string, std::string> m_given;
    std::map<std::u16string, bool> m_taken;    // folded to upper case
    std::map<std::u16string, bool> m_reserved; // folded to upper case
    std::vector<std::pair<std::u16string, std::string>> m_renamed;
};

// Text in the file's code page, Windows-1252: ASCII and the Latin-1 letters as bytes, other
// characters of the basic plane as \U+XXXX (which DXF readers decode), control characters as
// spaces, and what the code page cannot hold (outside the basic plane, unpaired halves) as '?'.
std::string hostDxfText(const std::u16string& text);
