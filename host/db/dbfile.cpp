// The drawing file's container: byte layout of header, layers, classes, objects and end marker.
#include "db/dbfile.h"

#include <cstring>

namespace {

constexpr Adesk::UInt8 kMagic[8] = {0x89, 'D', 'R', 'W', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr Adesk::UInt8 kEndMarker[4] = {'E', 'N', 'D', 0x1A};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<Adesk::UInt8>& out) : m_out(out) {}
    void raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const Adesk::UInt8*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    template <typename T> void num(T v) { raw(&v, sizeof v); }
    void text(const std::u16string& s)
    {
        num(static_cast<Adesk::UInt32>(s.size()));
        raw(s.data(), s.size() * sizeof(char16_t));
    }
    void block(const std::vector<Adesk::UInt8>& b)
    {
        num(static_cast<Adesk::UInt32>(b.size()));
        raw(b.data(), b.size());
    }

private:
    std::vector<Adesk::UInt8>& m_out;
};

class ByteReader {
public:
    explicit ByteReader(const std::vector<Adesk::UInt8>& in) : m_in(in) {}
    std::size_t pos() const { return m_pos; }
    std::size_t left() const { return m_in.size() - m_pos; }
    bool raw(void* p, std::size_t n)
    {
        if (left() < n)
            return false;
        std::memcpy(p, m_in.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    template <typename T> bool num(T& v) { return raw(&v, sizeof v); }
    bool text(std::u16string& s)
    {
        Adesk::UInt32 n = 0;
        if (!num(n) || left() / 2 < n)
            return false;
        s.resize(n);
        return raw(s.data(), std::size_t(n) * 2);
    }
    bool block(std::vector<Adesk::UInt8>& b)
    {
        Adesk::UInt32 n = 0;
        if (!num(n) || left() < n)
            return false;
        b.assign(m_in.begin() + static_cast<std::ptrdiff_t>(m_pos),
                 m_in.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
        m_pos += n;
        return true;
    }

private:
    const std::vector<Adesk::UInt8>& m_in;
    std::size_t m_pos = 0;
};

long long g_saveFailAfter = -1;

} // namespace

void hostSetSaveFailAfterBytes(long long bytes) { g_saveFailAfter = bytes; }
long long hostSaveFailAfterBytes() { return g_saveFailAfter; }

namespace {

// Eight tables, so that the loop takes eight bytes a step (slicing by eight): the checksum of
// a whole drawing was a fifth of opening it one byte a step. The value is the same.
struct Crc32Tables {
    Adesk::UInt32 t[8][256];
    Crc32Tables()
    {
        for (Adesk::UInt32 i = 0; i < 256; ++i) {
            Adesk::UInt32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (Adesk::UInt32 i = 0; i < 256; ++i)
            for (int s = 1; s < 8; ++s)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};

} // namespace

Adesk::UInt32 hostCrc32(const Adesk::UInt8* data, std::size_t size)
{
    static const Crc32Tables tables;
    const auto& t = tables.t;
    Adesk::UInt32 crc = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        Adesk::UInt32 lo, hi;
        std::memcpy(&lo, data + i, 4);   // little-endian host
        std::memcpy(&hi, data + i + 4, 4);
        lo ^= crc;
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; i < size; ++i)
        crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void hostWriteFileImage(const AcDbFileImage& image, std::vector<Adesk::UInt8>& out)
{
    out.clear();
    ByteWriter w(out);
    w.raw(kMagic, sizeof kMagic);
    w.num(kAcDbFileFormatVersion);
    w.block(image.header);
    w.num(static_cast<Adesk::UInt32>(image.layers.size()));
    for (const AcDbFileLayer& l : image.layers) {
        w.text(l.name);
        w.num(l.color);
    }
    w.num(static_cast<Adesk::UInt32>(image.classes.size()));
    for (const AcDbFileClass& c : image.classes) {
        w.text(c.name);
        w.text(c.parentName);
        w.text(c.dxfName);
        w.text(c.appName);
        w.num(c.proxyFlags);
        w.num(c.dwgVersion);
        w.num(c.maintVersion);
        w.num(static_cast<Adesk::UInt8>(c.isEntity ? 1 : 0));
    }
    w.num(static_cast<Adesk::UInt32>(image.objects.size()));
    for (const AcDbFileObject& o : image.objects) {
        w.num(o.handle);
        w.num(o.ownerHandle);
        w.num(o.classIndex);
        w.num(static_cast<Adesk::UInt8>(o.hasPendingTransform ? 1 : 0));
        if (o.hasPendingTransform)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    w.num(o.pendingTransform.entry[r][c]);
        w.block(o.record);
        w.block(o.graphics);
    }
    w.raw(kEndMarker, sizeof kEndMarker);
    w.num(hostCrc32(out.data(), out.size()));
}

Acad::ErrorStatus hostReadFileImage(const std::vector<Adesk::UInt8>& bytes, AcDbFileImage& image,
                                    bool& checksumOk, std::string& error)
{
    image = AcDbFileImage();
    checksumOk = false;
    error.clear();
    ByteReader r(bytes);
    auto truncated = [&](const std::string& what) {
        error = "file truncated: " + what + " cut off at byte " + std::to_string(r.pos()) + " of " +
                std::to_string(bytes.size());
        return Acad::eEndOfFile;
    };
    Adesk::UInt8 magic[sizeof kMagic];
    if (bytes.empty()) {
        error = "empty file: not a drawing";
        return Acad::eBadDwgHeader;
    }
    if (!r.raw(magic, sizeof magic))
        return truncated("the magic number");
    if (std::memcmp(magic, kMagic, sizeof magic) != 0) {
        error = "not a drawing file: wrong magic number";
        return Acad::eBadDwgHeader;
    }
    Adesk::UInt32 version = 0;
    if (!r.num(version))
        return truncated("the format version");
    if (version != kAcDbFileFormatVersion) {
        error = "drawing format version " + std::to_string(version) + " is not known (this host reads " +
                std::to_string(kAcDbFileFormatVersion) + ")";
        return Acad::eInvalidDwgVersion;
    }
    if (!r.block(image.header))
        return truncated("the header variables");

    Adesk::UInt32 count = 0;
    if (!r.num(count))
        return truncated("the layer count");
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbFileLayer l;
        if (!r.text(l.name) || !r.num(l.color))
            return truncated("layer " + std::to_string(i));
        image.layers.push_back(std::move(l));
    }
    if (!r.num(count))
        return truncated("the class count");
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbFileClass c;
        Adesk::UInt8 flags = 0;
        if (!r.text(c.name) || !r.text(c.parentName) || !r.text(c.dxfName) || !r.text(c.appName) ||
            !r.num(c.proxyFlags) || !r.num(c.dwgVersion) || !r.num(c.maintVersion) || !r.num(flags))
            return truncated("class " + std::to_string(i));
        c.isEntity = (flags & 1) != 0;
        image.classes.push_back(std::move(c));
    }
    if (!r.num(count))
        return truncated("the object count");
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        AcDbFileObject o;
        Adesk::UInt8 flags = 0;
        const std::string what = "object " + std::to_string(i);
        if (!r.num(o.handle) || !r.num(o.ownerHandle) || !r.num(o.classIndex) || !r.num(flags))
            return truncated(what);
        o.hasPendingTransform = (flags & 1) != 0;
        if (o.hasPendingTransform)
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    if (!r.num(o.pendingTransform.entry[row][col]))
                        return truncated(what);
        if (!r.block(o.record) || !r.block(o.graphics))
            return truncated(what);
        if (o.classIndex >= image.classes.size()) {
            error = what + " (handle " + AcDbHandle(o.handle).asHex() + "): class index " +
                    std::to_string(o.classIndex) + " is past the class table of " +
                    std::to_string(image.classes.size());
            return Acad::eFilerError;
        }
        image.objects.push_back(std::move(o));
    }
    Adesk::UInt8 end[sizeof kEndMarker];
    if (!r.raw(end, sizeof end))
        return truncated("the end marker");
    if (std::memcmp(end, kEndMarker, sizeof end) != 0) {
        error = "no end marker at byte " + std::to_string(r.pos() - sizeof end);
        return Acad::eFilerError;
    }
    const std::size_t covered = r.pos();
    Adesk::UInt32 crc = 0;
    if (!r.num(crc))
        return truncated("the checksum");
    if (r.left() != 0) {
        error = std::to_string(r.left()) + " bytes after the end of the drawing";
        return Acad::eFilerError;
    }
    checksumOk = crc == hostCrc32(bytes.data(), covered);
    return Acad::eOk;
}
