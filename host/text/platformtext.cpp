// The platform's code-page conversion on top of the host's converter.
#include "text/platformtext.h"

#include <cstring>
#include <string>

#include "text/codepage.h"

namespace {

// Copies a converted text (with its terminator when the input was a whole text) to the
// caller's buffer, or only measures it; 0 when it does not fit or cannot be counted in an int.
template <typename Char>
int Deliver(const std::basic_string<Char>& converted, bool withTerminator, Char* out, int room)
{
    const std::size_t needed = converted.size() + (withTerminator ? 1 : 0);
    if (needed == 0 || needed > 0x7FFFFFFF)
        return 0;
    if (room == 0)
        return static_cast<int>(needed);
    if (out == nullptr || room < 0 || static_cast<std::size_t>(room) < needed)
        return 0;
    std::memcpy(out, converted.c_str(), needed * sizeof(Char));
    return static_cast<int>(needed);
}

} // namespace

extern "C" int MultiByteToWideChar(unsigned int codePage, unsigned long flags, const char* narrow, int byteCount,
                                   ACHAR* wide, int wideCount)
{
    if (codePage != CP_ACP || flags != 0 || narrow == nullptr || byteCount == 0 || byteCount < -1)
        return 0;
    const bool whole = byteCount == -1;
    std::u16string converted;
    const bool ok = whole ? hostAnsiToWide(narrow, converted)
                          : hostAnsiToWide(std::string(narrow, static_cast<std::size_t>(byteCount)).c_str(), converted);
    return ok ? Deliver(converted, whole, wide, wideCount) : 0;
}

extern "C" int WideCharToMultiByte(unsigned int codePage, unsigned long flags, const ACHAR* wide, int wideCount,
                                   char* narrow, int byteCount, const char* defaultChar, int* usedDefaultChar)
{
    if (codePage != CP_ACP || flags != 0 || wide == nullptr || wideCount == 0 || wideCount < -1 ||
        defaultChar != nullptr || usedDefaultChar != nullptr)
        return 0;
    const bool whole = wideCount == -1;
    std::string converted;
    const bool ok = whole
                        ? hostWideToAnsi(wide, converted)
                        : hostWideToAnsi(std::u16string(wide, static_cast<std::size_t>(wideCount)).c_str(), converted);
    return ok ? Deliver(converted, whole, narrow, byteCount) : 0;
}
