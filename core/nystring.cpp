// NyString and the module-wide narrow-to-wide buffer.
#include "core/nystring.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/codepage.h"

namespace {

// Keeps each string as one block on the module heap, or as null, which reads as empty text.
// Assignments and appends build the new block first and only then release the old one, so running
// out of memory leaves the old text in place. CopyString and Append do this for the operators that
// store or add text, with wide input narrowed by ToNarrow beforehand. NarrowToWide goes the other
// way, into a static buffer shared by its callers.
const char kEmpty[] = "";

// The narrow form of a wide text; a failed conversion counts as the empty text.
std::string ToNarrow(const ACHAR* pwszText)
{
    std::string narrow;
    if (!hostWideToAnsi(pwszText, narrow))
        narrow.clear();
    return narrow;
}

// Adds one byte for the terminator. A length of UINT32_MAX would wrap to a zero-byte request, so
// it throws instead. An exhausted heap gives null, which the caller must check.
char* AllocateText(std::size_t length)
{
    if (length >= UINT32_MAX)
        ThrowMemError();
    return static_cast<char*>(Allocate(static_cast<Adesk::UInt32>(length + 1)));
}

} // namespace

NyString::NyString() : m_pszText(nullptr) {}

// The pointer must be null before CopyString runs, because CopyString releases whatever it holds.
NyString::NyString(const char* pszText) : m_pszText(nullptr)
{
    CopyString(pszText);
}

NyString::NyString(const ACHAR* pwszText) : m_pszText(nullptr)
{
    // The temporary narrow string lives until the end of this statement, long enough for
    // CopyString to copy it.
    CopyString(ToNarrow(pwszText).c_str());
}

NyString::NyString(const NyString& other) : m_pszText(nullptr)
{
    CopyString(other.m_pszText);
}

NyString::~NyString()
{
    Deallocate(m_pszText);
}

void NyString::CopyString(const char* pszText)
{
    // The copy is made before the old text goes, so assigning a string its own text is safe.
    char* pszCopy = nullptr;
    if (pszText && *pszText) {
        const std::size_t length = std::strlen(pszText);
        pszCopy = AllocateText(length);
        if (!pszCopy)
            ThrowMemError();
        std::memcpy(pszCopy, pszText, length + 1);
    } else {
        pszCopy = AllocateText(0);
        // No throw here: if even one byte cannot be had, the string stays null and still reads as
        // empty.
        if (pszCopy)
            *pszCopy = '\0';
    }
    Deallocate(m_pszText);
    m_pszText = pszCopy;
}

NyString& NyString::operator=(const NyString& other)
{
    CopyString(other.m_pszText);
    return *this;
}

NyString& NyString::operator=(const char* pszText)
{
    CopyString(pszText);
    return *this;
}

NyString& NyString::operator=(const ACHAR* pwszText)
{
    CopyString(ToNarrow(pwszText).c_str());
    return *this;
}

NyString& NyString::operator=(int iValue)
{
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char szDigits[16];
    const int iLength = std::snprintf(szDigits, sizeof szDigits, "%d", iValue);
    char* pszText = AllocateText(static_cast<std::size_t>(iLength));
    if (!pszText)
        ThrowMemError();
    // The zero fill supplies the terminator, since only the digits are copied next.
    std::memset(pszText, 0, static_cast<std::size_t>(iLength) + 1);
    std::memcpy(pszText, szDigits, static_cast<std::size_t>(iLength));
    Deallocate(m_pszText);
    m_pszText = pszText;
    return *this;
}

void NyString::Append(const char* pszText)
{
    // Adding nothing returns early, without allocating, so a null string stays null.
    if (!pszText || !*pszText)
        return;
    const std::size_t currentLength = m_pszText ? std::strlen(m_pszText) : 0;
    const std::size_t addedLength = std::strlen(pszText);
    char* pszJoined = AllocateText(currentLength + addedLength);
    if (!pszJoined)
        ThrowMemError();
    if (currentLength)
        std::memcpy(pszJoined, m_pszText, currentLength);
    // memmove: the appended text may be this string's own.
    std::memmove(pszJoined + currentLength, pszText, addedLength);
    pszJoined[currentLength + addedLength] = '\0';
    // Released only after both copies, as pszText may point into this block: "ab" appended to
    // itself reads it twice to make "abab".
    Deallocate(m_pszText);
    m_pszText = pszJoined;
}

void NyString::Append(char ch)
{
    const char szText[2] = {ch, '\0'};
    Append(szText);
}

void NyString::Append(const ACHAR* pwszText)
{
    Append(ToNarrow(pwszText).c_str());
}

const NyString& NyString::operator+=(const char* pszText)
{
    Append(pszText);
    return *this;
}

const NyString& NyString::operator+=(char ch)
{
    Append(ch);
    return *this;
}

const NyString& NyString::operator+=(const NyString& other)
{
    Append(other.m_pszText);
    return *this;
}

NyString& NyString::operator+=(const ACHAR* pwszText)
{
    Append(pwszText);
    return *this;
}

NyString NyString::operator+(const char* pszText) const
{
    NyString joined(*this);
    joined.Append(pszText);
    return joined;
}

NyString NyString::operator+(char ch) const
{
    NyString joined(*this);
    joined.Append(ch);
    return joined;
}

NyString NyString::operator+(const NyString& other) const
{
    NyString joined(*this);
    joined.Append(other.m_pszText);
    return joined;
}

NyString& NyString::operator+(const ACHAR* pwszText)
{
    Append(pwszText);
    return *this;
}

int NyString::operator==(const char* pszText) const
{
    // Passing *this uses the const char* conversion, so a null string equals both "" and a null
    // argument.
    return std::strcmp(*this, pszText ? pszText : kEmpty) == 0 ? 1 : 0;
}

int NyString::operator!=(const char* pszText) const
{
    return *this == pszText ? 0 : 1;
}

int NyString::operator==(const ACHAR* pwszText) const
{
    return *this == ToNarrow(pwszText).c_str();
}

int NyString::operator!=(const ACHAR* pwszText) const
{
    return *this == pwszText ? 0 : 1;
}

NyString::operator const char*() const
{
    return m_pszText ? m_pszText : kEmpty;
}

int NyString::Integer()
{
    // strtol on a 64-bit long, then held to the 32-bit range instead of wrapping.
    const long lValue = std::strtol(*this, nullptr, 10);
    // "3000000000" gives 2147483647. Text that does not start with a number gives 0, and "12ab"
    // gives 12.
    if (lValue > INT_MAX)
        return INT_MAX;
    if (lValue < INT_MIN)
        return INT_MIN;
    return static_cast<int>(lValue);
}

int NyString::Length()
{
    const std::size_t length = m_pszText ? std::strlen(m_pszText) : 0;
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

// Needs no memory, so it cannot throw, unlike assigning a non-empty text.
void NyString::Clear()
{
    Deallocate(m_pszText);
    m_pszText = nullptr;
}

const ACHAR* NarrowToWide(const char* pszText)
{
    // Created on first use and released when the module is unloaded.
    static std::u16string s_wideBuffer;
    if (!hostAnsiToWide(pszText, s_wideBuffer))
        s_wideBuffer.clear();
    return s_wideBuffer.c_str();
}
