// The command line: acutPrintf's wide-format conversions and the output sink.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>

#include "db/dbdatabase.h"
#include "ed/ed.h"
#include "text/codepage.h"

namespace {

// These apply only when there is no working database: mode 2 is the plain decimal form in
// hostFormatDistance, so 15.5 shows as 15.5000.
constexpr int kDefaultLunits = 2;
constexpr int kDefaultLuprec = 4;

// Guards g_sink alone; it is held just long enough to copy or replace the function, never while
// one runs.
std::mutex g_sinkLock;
std::function<void(const std::string&)> g_sink;

// Sends finished text to the installed sink, or to stdout when there is none. Because it works on
// a copy, a sink replaced during a call stays alive until that call returns, and another thread
// may still be running the old one just after the swap.
void emit(const std::string& utf8)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        sink = g_sink;
    }
    // Called outside the lock so that a sink may itself print.
    if (sink) {
        sink(utf8);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

// One conversion directive: %[flags][width][.precision][length]conversion.
struct Spec {
    std::string flags;
    // In width and precision -1 means "not given", which differs from 0: "%.f" has precision 0,
    // while "%f" leaves printf its default.
    int width = -1;
    int precision = -1;
    std::string length;
    char conversion = 0;
    bool leftAlign() const { return flags.find('-') != std::string::npos; }
    // The narrow printf directive, with width and precision given as numbers.
    std::string narrow(const char* lengthModifier, char conv) const
    {
        // Star values are already plain numbers here, so the result takes exactly one argument.
        // For example, "%-8.3ld" passed with modifier "ll" becomes "%-8.3lld".
        std::string s = "%" + flags;
        if (width >= 0)
            s += std::to_string(width);
        if (precision >= 0)
            s += "." + std::to_string(precision);
        return s + lengthModifier + conv;
    }
};

bool isDigit(ACHAR c) { return c >= u'0' && c <= u'9'; }

int readNumber(const ACHAR*& p)
{
    long long n = 0;
    while (isDigit(*p)) {
        if (n < 100000) // widths beyond this are clamped rather than overflowing
            n = n * 10 + (*p - u'0');
        ++p;
    }
    return static_cast<int>(n);
}

template <typename T>
std::string formatted(const std::string& spec, T value)
{
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&text[0], text.size(), spec.c_str(), value);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Width is counted in UTF-16 units and filled with spaces only; text longer than the width is kept
// whole.
void appendPadded(std::u16string& out, const std::u16string& text, const Spec& spec)
{
    const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    const std::size_t pad = text.size() < width ? width - text.size() : 0;
    if (!spec.leftAlign())
        out.append(pad, u' ');
    out += text;
    if (spec.leftAlign())
        out.append(pad, u' ');
}

// The list is passed by reference so that each argument taken here moves the caller's position
// too. The type read must match what the length promises, or later arguments are misread.
long long signedArg(const Spec& spec, va_list& args)
{
    const std::string& len = spec.length;
    if (len == "ll" || len == "I64")
        return va_arg(args, long long);
    if (len == "l")
        return va_arg(args, long);
    if (len == "z" || len == "t")
        return va_arg(args, std::ptrdiff_t);
    if (len == "j")
        return va_arg(args, std::intmax_t);
    // Variadic calls promote short and char to int, so an int is read and then cut down: 70000
    // under "%hd" prints as 4464.
    const int v = va_arg(args, int);
    if (len == "h")
        return static_cast<short>(v);
    if (len == "hh")
        return static_cast<signed char>(v);
    return v;
}

unsigned long long unsignedArg(const Spec& spec, va_list& args)
{
    const std::string& len = spec.length;
    if (len == "ll" || len == "I64")
        return va_arg(args, unsigned long long);
    if (len == "l")
        return va_arg(args, unsigned long);
    if (len == "z" || len == "t")
        return va_arg(args, std::size_t);
    if (len == "j")
        return va_arg(args, std::uintmax_t);
    const unsigned v = va_arg(args, unsigned);
    if (len == "h")
        return static_cast<unsigned short>(v);
    if (len == "hh")
        return static_cast<unsigned char>(v);
    return v;
}

// %q: the database's units and precision, or the units mode named by the digit after q.
std::u16string distanceText(double value, int modeDigit)
{
    int units = kDefaultLunits;
    int precision = kDefaultLuprec;
    if (const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
        units = db->lunits();
        precision = db->luprec();
    }
    // A digit of 0 keeps the database's mode. With no database, "%q3" of 15.5 gives 1'-3.5000",
    // since only the mode is overridden.
    if (modeDigit >= 1 && modeDigit <= 5)
        units = modeDigit;
    return hostFormatDistance(value, units, precision);
}

// Formats one conversion starting just after '%'. Returns false (consuming no argument) when
// the directive is not one this host knows; the caller then prints it as it stands.
bool convert(const ACHAR*& p, va_list& args, std::u16string& out)
{
    Spec spec;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
        spec.flags += static_cast<char>(*p++);
    // The star is only noted here. Its argument is taken once the conversion is known to be
    // supported, which keeps the promise that a refused directive consumes nothing.
    const bool starWidth = (*p == u'*');
    if (starWidth)
        ++p;
    else if (isDigit(*p))
        spec.width = readNumber(p);
    bool starPrecision = false;
    if (*p == u'.') {
        ++p;
        starPrecision = (*p == u'*');
        if (starPrecision)
            ++p;
        else
            spec.precision = readNumber(p);
    }
    // Longer modifiers must precede their own prefixes: with "h" tried before "hh", the second h
    // would be taken for the conversion.
    static const char* const kLengths[] = {"I64", "hh", "ll", "h", "l", "L", "z", "j", "t"};
    for (const char* len : kLengths) {
        std::size_t i = 0;
        while (len[i] && p[i] == static_cast<ACHAR>(len[i]))
            ++i;
        if (len[i] == '\0') {
            spec.length = len;
            p += i;
            break;
        }
    }
    const ACHAR conv = *p;
    static const std::u16string kKnown = u"diuxXofFeEgGaAcspnq";
    if (conv == 0 || kKnown.find(conv) == std::u16string::npos)
        return false;
    ++p;
    spec.conversion = static_cast<char>(conv);

    if (starWidth) {
        const int w = va_arg(args, int);
        if (w < 0)
            spec.flags += '-';
        // A negative star width means left alignment at its absolute value, so -8 acts as "-8".
        // The smallest int has no positive counterpart and becomes 0.
        spec.width = w < 0 ? (w == std::numeric_limits<int>::min() ? 0 : -w) : w;
    }
    if (starPrecision) {
        const int pr = va_arg(args, int);
        // As in printf, a negative star precision counts as none given.
        spec.precision = pr < 0 ? -1 : pr;
    }

    switch (spec.conversion) {
    case 'd':
    case 'i':
        // The value has already been widened to long long, so the directive uses "ll" whatever
        // length was written.
        out += widen(formatted(spec.narrow("ll", spec.conversion), signedArg(spec, args)));
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        out += widen(formatted(spec.narrow("ll", spec.conversion), unsignedArg(spec, args)));
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        // Float arguments arrive promoted to double, so only "L" needs a different read.
        if (spec.length == "L")
            out += widen(formatted(spec.narrow("L", spec.conversion), va_arg(args, long double)));
        else
            out += widen(formatted(spec.narrow("", spec.conversion), va_arg(args, double)));
        break;
    case 'c':
        appendPadded(out, std::u16string(1, static_cast<ACHAR>(va_arg(args, int))), spec);
        break;
    case 's': {
        std::u16string text;
        // Plain "%s" and "%ls" both take wide text; only "%hs" takes narrow text, converted before
        // precision and width are applied.
        if (spec.length == "h") {
            const char* narrowText = va_arg(args, const char*);
            text = narrowText ? hostAnsiToWide(narrowText) : u"(null)";
        } else {
            const ACHAR* wide = va_arg(args, const ACHAR*);
            text = wide ? wide : u"(null)";
        }
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
            text.resize(static_cast<std::size_t>(spec.precision));
        appendPadded(out, text, spec);
        break;
    }
    case 'p':
        out += widen(formatted(spec.narrow("", 'p'), va_arg(args, void*)));
        break;
    case 'n':
        // Writing through a caller's pointer from a format text is refused; the argument is
        // still taken so that the ones after it line up.
        (void)va_arg(args, void*);
        break;
    case 'q': {
        int modeDigit = 0;
        // Digits 6 to 9 are not consumed and print as ordinary text after the distance.
        if (*p >= u'0' && *p <= u'5')
            modeDigit = *p++ - u'0';
        appendPadded(out, distanceText(va_arg(args, double), modeDigit), spec);
        break;
    }
    default:
        break;
    }
    return true;
}

std::u16string formatCommandLine(const ACHAR* format, va_list& args)
{
    std::u16string out;
    if (format == nullptr)
        return out;
    for (const ACHAR* p = format; *p;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        // Remembers the percent sign, because convert moves p even when it refuses. "%5k" is then
        // copied whole, and a format ending in "%5" stops at the terminator.
        const ACHAR* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        if (!convert(p, args, out)) {
            // Unknown: print the directive as written and go on after it.
            if (*p)
                ++p;
            out.append(start, p);
        }
    }
    return out;
}

} // namespace

int acutPrintf(const ACHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::u16string text = formatCommandLine(format, args);
    va_end(args);
    // The whole text goes out in one call, so a sink receives one string per acutPrintf.
    emit(hostWideToUtf8(text));
    // Counts UTF-16 units, not the UTF-8 bytes written.
    return static_cast<int>(text.size());
}

void hostSetCommandLineSink(std::function<void(const std::string& utf8)> sink)
{
    std::lock_guard<std::mutex> lock(g_sinkLock);
    // An empty function is valid here and sends output back to stdout.
    g_sink = std::move(sink);
}

void hostResetCommandLineSink() { hostSetCommandLineSink(nullptr); }
