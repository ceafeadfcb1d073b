// Code-page conversion between the host's UTF-16 text and narrow texts, through iconv.
#include "text/codepage.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <iconv.h>

namespace {

const char kUtf16[] = "UTF-16LE";
const char kUtf8[] = "UTF-8";

std::string codePageIconvName(int codePage)
{
    switch (codePage) {
    case 1252: return "CP1252";
    case 65001: return "UTF-8";
    case 932: return "CP932";
    default: return "CP" + std::to_string(codePage);
    }
}

bool iconvKnows(const std::string& name)
{
    iconv_t cd = iconv_open(kUtf16, name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

std::string ansiIconvName()
{
    return codePageIconvName(hostAnsiCodePage());
}

// Closes the descriptor on every way out of a conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// How many input bytes one undecodable or unrepresentable character takes, so that it becomes
// a single replacement character.
using SkipFn = std::size_t (*)(const char* in, std::size_t left);

std::size_t skipNarrowByte(const char*, std::size_t) { return 1; }

std::size_t skipUtf16Unit(const char* in, std::size_t left)
{
    if (left >= 4) {
        const unsigned first = static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8);
        const unsigned second = static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8);
        if (first >= 0xD800 && first < 0xDC00 && second >= 0xDC00 && second < 0xE000)
            return 4;
    }
    return left >= 2 ? 2 : left;
}

// Converts all of the input; a character that cannot be converted becomes `replacement`
// (already in the target encoding). False only when iconv fails for another reason.
bool convertAll(const char* to, const char* from, const std::string& input, SkipFn skip,
                const std::string& replacement, std::string& output)
{
    output.clear();
    Converter conv(to, from);
    if (!conv.ok())
        return false;

    std::string buffer(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;

    auto growFor = [&](std::size_t extra) {
        if (buffer.size() - used < extra)
            buffer.resize(buffer.size() * 2 + extra);
    };

    while (true) {
        char* out = &buffer[used];
        std::size_t outLeft = buffer.size() - used;
        // A null input flushes the shift state once all input is consumed.
        const std::size_t rc = inLeft > 0 ? iconv(conv.get(), &in, &inLeft, &out, &outLeft)
                                          : iconv(conv.get(), nullptr, nullptr, &out, &outLeft);
        const int error = errno;
        used = buffer.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) {
            if (inLeft == 0)
                break;
            continue;
        }
        if (error == E2BIG) {
            growFor(buffer.size());
            continue;
        }
        if (error == EILSEQ || error == EINVAL) {
            growFor(replacement.size());
            buffer.replace(used, replacement.size(), replacement);
            used += replacement.size();
            const std::size_t step = error == EINVAL ? inLeft : skip(in, inLeft);
            in += step;
            inLeft -= step;
            iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        return false;
    }
    buffer.resize(used);
    output.swap(buffer);
    return true;
}

std::string wideBytes(const ACHAR* wide)
{
    std::string bytes;
    const std::size_t length = hostWideLength(wide);
    bytes.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        bytes.push_back(static_cast<char>(wide[i] & 0xFF));
        bytes.push_back(static_cast<char>(wide[i] >> 8));
    }
    return bytes;
}

std::u16string bytesToWide(const std::string& bytes)
{
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return wide;
}

const std::string kNarrowQuestion = "?";
const std::string kWideQuestion("?\0", 2);

bool wideToNarrow(const ACHAR* wide, const char* to, std::string& narrow)
{
    return convertAll(to, kUtf16, wideBytes(wide), skipUtf16Unit, kNarrowQuestion, narrow);
}

bool narrowToWide(const char* narrow, const char* from, std::u16string& wide)
{
    wide.clear();
    std::string bytes;
    if (!convertAll(kUtf16, from, narrow ? std::string(narrow) : std::string(), skipNarrowByte,
                    kWideQuestion, bytes))
        return false;
    wide = bytesToWide(bytes);
    return true;
}

} // namespace

int hostAnsiCodePage()
{
    const char* setting = std::getenv("HOSTKIT_ACP");
    if (!setting || !*setting)
        return 1252;
    char* end = nullptr;
    const long value = std::strtol(setting, &end, 10);
    if (*end != '\0' || value <= 0 || value > 65535)
        return 1252;
    const int codePage = static_cast<int>(value);
    return iconvKnows(codePageIconvName(codePage)) ? codePage : 1252;
}

bool hostWideToAnsi(const ACHAR* wide, std::string& ansi)
{
    return wideToNarrow(wide, ansiIconvName().c_str(), ansi);
}

std::string hostWideToAnsi(const ACHAR* wide)
{
    std::string ansi;
    hostWideToAnsi(wide, ansi);
    return ansi;
}

bool hostAnsiToWide(const char* ansi, std::u16string& wide)
{
    return narrowToWide(ansi, ansiIconvName().c_str(), wide);
}

std::u16string hostAnsiToWide(const char* ansi)
{
    std::u16string wide;
    hostAnsiToWide(ansi, wide);
    return wide;
}

std::string hostWideToUtf8(const ACHAR* wide)
{
    std::string utf8;
    wideToNarrow(wide, kUtf8, utf8);
    return utf8;
}

std::string hostWideToUtf8(const std::u16string& wide)
{
    return hostWideToUtf8(wide.c_str());
}

std::string hostAnsiToUtf8(const char* ansi)
{
    return hostWideToUtf8(hostAnsiToWide(ansi));
}

std::u16string hostUtf8ToWide(const std::string& utf8)
{
    std::u16string wide;
    narrowToWide(utf8.c_str(), kUtf8, wide);
    return wide;
}

std::size_t hostWideLength(const ACHAR* wide)
{
    if (!wide)
        return 0;
    std::size_t length = 0;
    while (wide[length] != 0)
        ++length;
    return length;
}
