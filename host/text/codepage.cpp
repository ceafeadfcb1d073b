// Code-page conversion between the host's UTF-16 text and narrow texts, through iconv.
#include "text/codepage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <iconv.h>

namespace {

const char kUtf16[] = "UTF-16LE";
const char kUtf8[] = "UTF-8";

static_assert(sizeof(ACHAR) == 2, "wide text is UTF-16");

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string codePageIconvName(int codePage)
{
    switch (codePage) {
    case 1252:
        return "CP1252";
    case 65001:
        return "UTF-8";
    case 932:
        return "CP932";
    default:
        return "CP" + std::to_string(codePage);
    }
}

bool iconvKnows(const std::string& name)
{
    iconv_t cd = iconv_open(kUtf16, name.c_str());
    if (cd == kNoConverter)
        return false;
    iconv_close(cd);
    return true;
}

int codePageFromEnvironment()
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

// The setting and its iconv name, read once: every text of a drawing is converted, and reading
// the environment and probing iconv for each one was a tenth of opening a drawing.
struct AnsiSetting {
    int codePage = 0; // 0: not read yet
    std::string iconvName;
};

AnsiSetting& ansiSetting()
{
    static AnsiSetting setting;
    if (setting.codePage == 0) {
        setting.codePage = codePageFromEnvironment();
        setting.iconvName = codePageIconvName(setting.codePage);
    }
    return setting;
}

const char* ansiIconvName() { return ansiSetting().iconvName.c_str(); }

// Encodings whose bytes below 0x80 are ASCII both ways, so that ASCII text needs no iconv.
bool asciiCompatible(const char* name) { return std::strcmp(name, "CP1252") == 0 || std::strcmp(name, kUtf8) == 0; }

// One open descriptor per direction and thread, reset before each use (opening one per text
// cost as much as the rest of the conversion). Closed when the thread ends.
iconv_t converter(const char* to, const char* from)
{
    struct Entry {
        std::string to;
        std::string from;
        iconv_t cd;
    };
    struct Cache {
        std::vector<Entry> entries;
        ~Cache()
        {
            for (const Entry& e : entries)
                iconv_close(e.cd);
        }
    };
    thread_local Cache cache;
    for (const Entry& e : cache.entries)
        if (e.to == to && e.from == from) {
            iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
            return e.cd;
        }
    const iconv_t cd = iconv_open(to, from);
    if (cd != kNoConverter)
        cache.entries.push_back({to, from, cd});
    return cd;
}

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
bool convertAll(const char* to, const char* from, const char* input, std::size_t inputSize, SkipFn skip,
                const std::string& replacement, std::string& output)
{
    output.clear();
    const iconv_t cd = converter(to, from);
    if (cd == kNoConverter)
        return false;

    std::string buffer(inputSize * 4 + 16, '\0');
    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputSize;
    std::size_t used = 0;

    auto growFor = [&](std::size_t extra) {
        if (buffer.size() - used < extra)
            buffer.resize(buffer.size() * 2 + extra);
    };

    while (true) {
        char* out = &buffer[used];
        std::size_t outLeft = buffer.size() - used;
        // A null input flushes the shift state once all input is consumed.
        const std::size_t rc =
            inLeft > 0 ? iconv(cd, &in, &inLeft, &out, &outLeft) : iconv(cd, nullptr, nullptr, &out, &outLeft);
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
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        return false;
    }
    buffer.resize(used);
    output.swap(buffer);
    return true;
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

// Wide text lies in memory as UTF-16LE on this little-endian host and goes to iconv as it is.
bool wideToNarrow(const ACHAR* wide, const char* to, std::string& narrow)
{
    const std::size_t length = hostWideLength(wide);
    if (asciiCompatible(to)) {
        std::size_t ascii = 0;
        while (ascii < length && wide[ascii] < 0x80)
            ++ascii;
        if (ascii == length) {
            narrow.assign(wide, wide + length);
            return true;
        }
    }
    return convertAll(to, kUtf16, reinterpret_cast<const char*>(wide), length * sizeof(ACHAR), skipUtf16Unit,
                      kNarrowQuestion, narrow);
}

bool narrowToWide(const char* narrow, const char* from, std::u16string& wide)
{
    wide.clear();
    const std::size_t length = narrow ? std::strlen(narrow) : 0;
    if (asciiCompatible(from)) {
        std::size_t ascii = 0;
        while (ascii < length && static_cast<unsigned char>(narrow[ascii]) < 0x80)
            ++ascii;
        if (ascii == length) {
            wide.assign(narrow, narrow + length);
            return true;
        }
    }
    std::string bytes;
    if (!convertAll(kUtf16, from, narrow ? narrow : "", length, skipNarrowByte, kWideQuestion, bytes))
        return false;
    wide = bytesToWide(bytes);
    return true;
}

} // namespace

int hostAnsiCodePage() { return ansiSetting().codePage; }

void hostReloadAnsiCodePage() { ansiSetting().codePage = 0; }

bool hostWideToAnsi(const ACHAR* wide, std::string& ansi) { return wideToNarrow(wide, ansiIconvName(), ansi); }

std::string hostWideToAnsi(const ACHAR* wide)
{
    std::string ansi;
    hostWideToAnsi(wide, ansi);
    return ansi;
}

bool hostAnsiToWide(const char* ansi, std::u16string& wide) { return narrowToWide(ansi, ansiIconvName(), wide); }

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

std::string hostWideToUtf8(const std::u16string& wide) { return hostWideToUtf8(wide.c_str()); }

std::string hostAnsiToUtf8(const char* ansi) { return hostWideToUtf8(hostAnsiToWide(ansi)); }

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
