// Cleaning and telling apart the names of DXF symbol table entries.
#include "gi/gidxfnames.h"

#include <cstdio>

namespace {

// What a name may not hold in DXF, besides control characters.
constexpr char16_t kNotInNames[] = u"<>/\\\":;?*|=`";

bool surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::u16string folded(const std::u16string& name)
{
    std::u16string out = name;
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

} // namespace

std::string hostDxfText(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c >= 0x20 && c < 0x7f) || (c >= 0xA0 && c <= 0xFF)) {
            out += char(c);
        } else if (c < 0x20 || (c >= 0x7f && c < 0xA0)) {
            out += ' '; // a line break or control character would break the tag structure
        } else if (surrogate(c)) {
            out += '?'; // outside the basic plane: \U+ takes four digits only
            if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                ++i;
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(c));
            out += buf;
        }
    }
    return out;
}

HostDxfNames::HostDxfNames(const std::vector<std::string>& reserved)
{
    for (const std::string& r : reserved) {
        m_reserved[folded(std::u16string(r.begin(), r.end()))] = true;
        m_taken[folded(std::u16string(r.begin(), r.end()))] = true;
    }
}

const std::string& HostDxfNames::name(const std::u16string& original, const std::string& emptyAs)
{
    const auto given = m_given.find(original);
    if (given != m_given.end())
        return given->second;
    const std::u16string wanted = original.empty() ? std::u16string(emptyAs.begin(), emptyAs.end()) : original;
    std::u16string clean;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const char16_t c = wanted[i];
        const bool pair =
            c >= 0xD800 && c <= 0xDBFF && i + 1 < wanted.size() && wanted[i + 1] >= 0xDC00 && wanted[i + 1] <= 0xDFFF;
        if (c < 0x20 || (c >= 0x7f && c < 0xA0) || surrogate(c) ||
            std::u16string(kNotInNames).find(c) != std::u16string::npos) {
            clean += u'_';
            i += pair ? 1 : 0; // a character outside the basic plane is one '_'
        } else {
            clean += c;
        }
    }
    // A reserved name stands for itself; the same name for another original (after cleaning, or
    // in another case) is told apart.
    std::u16string unique = clean;
    if (!(clean == wanted && m_reserved.count(folded(clean)) != 0))
        for (int n = 2; m_taken.count(folded(unique)) != 0; ++n) {
            const std::string suffix = "_" + std::to_string(n);
            unique = clean + std::u16string(suffix.begin(), suffix.end());
        }
    m_taken[folded(unique)] = true;
    if (unique != wanted)
        m_renamed.emplace_back(original, hostDxfText(unique));
    return m_given.emplace(original, hostDxfText(unique)).first->second;
}
