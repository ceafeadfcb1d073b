// The drawing file's container: byte layout of header, layers, classes, objects and end marker.
#include "db/dbfile.h"

#include <algorithm>
#include <cstring>

#include "db/dbbytes.h"

namespace {

constexpr Adesk::UInt8 kMagic[8] = {0x89, 'D', 'R', 'W', 0x0D, 0x0A, 0x1A, 0x0A};
// Follows the last object. A reader that has lost its place in the layout is likely to find other
// bytes here and stop.
constexpr Adesk::UInt8 kEndMarker[4] = {'E', 'N', 'D', 0x1A};

// What the writer gathers before handing it on: few writes on large drawings, a small buffer.
constexpr std::size_t kWriterRun = 1 << 16;

} // namespace

HostResult HostFileWriter::begin(const std::vector<Adesk::UInt8>& header, const std::vector<HostFileLayer>& layers,
                                 const std::vector<HostFileClass>& classes, Adesk::UInt32 objectCount)
{
    HostByteWriter w(m_buffer);
    w.raw(kMagic, sizeof kMagic);
    w.num(kAcDbFileFormatVersion);
    w.block(header);
    w.num(static_cast<Adesk::UInt32>(layers.size()));
    for (const HostFileLayer& l : layers) {
        w.text(l.name);
        w.num(l.color);
    }
    w.num(static_cast<Adesk::UInt32>(classes.size()));
    for (const HostFileClass& c : classes) {
        w.text(c.name);
        w.text(c.parentName);
        w.text(c.dxfName);
        w.text(c.appName);
        w.num(c.proxyFlags);
        w.num(c.dwgVersion);
        w.num(c.maintVersion);
        w.num(static_cast<Adesk::UInt8>(c.isEntity ? 1 : 0));
    }
    w.num(objectCount);
    return m_buffer.size() < kWriterRun ? HostResult() : flush();
}

HostResult HostFileWriter::object(const HostFileObject& o)
{
    HostByteWriter w(m_buffer);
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
    return m_buffer.size() < kWriterRun ? HostResult() : flush();
}

HostResult HostFileWriter::end()
{
    HostByteWriter w(m_buffer);
    w.raw(kEndMarker, sizeof kEndMarker);
    const Adesk::UInt32 crc = hostCrc32(m_buffer.data(), m_buffer.size(), m_crc);
    w.num(crc);
    return m_sink(m_buffer.data(), m_buffer.size());
}

HostResult HostFileWriter::flush()
{
    m_crc = hostCrc32(m_buffer.data(), m_buffer.size(), m_crc);
    HostResult sunk = m_sink(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return sunk;
}

void hostWriteFileImage(const HostFileImage& image, std::vector<Adesk::UInt8>& out)
{
    out.clear();
    HostFileWriter writer([&out](const Adesk::UInt8* data, std::size_t size) {
        out.insert(out.end(), data, data + size);
        return HostResult();
    });
    // A sink into memory does not fail.
    static_cast<void>(
        writer.begin(image.header, image.layers, image.classes, static_cast<Adesk::UInt32>(image.objects.size())));
    for (const HostFileObject& o : image.objects)
        static_cast<void>(writer.object(o));
    static_cast<void>(writer.end());
}

Acad::ErrorStatus hostReadFileView(const std::vector<Adesk::UInt8>& bytes, HostFileView& view, bool& checksumOk,
                                   HostReadFailure& failure)
{
    return hostReadFileView(bytes.data(), bytes.size(), view, checksumOk, failure);
}

Acad::ErrorStatus hostReadFileView(const Adesk::UInt8* data, std::size_t size, HostFileView& view, bool& checksumOk,
                                   HostReadFailure& failure)
{
    view = HostFileView();
    checksumOk = false;
    failure = HostReadFailure();
    HostByteReader r(data, size);
    auto fail = [&](AcDb::ProblemCode code, std::string detail, Acad::ErrorStatus es) {
        failure.code = code;
        failure.detail = std::move(detail);
        return es;
    };
    auto truncated = [&](const std::string& what) {
        return fail(AcDb::kProblemTruncatedFile,
                    "file truncated: " + what + " cut off at byte " + std::to_string(r.pos()) + " of " +
                        std::to_string(size),
                    Acad::eEndOfFile);
    };
    auto block = [&](HostFileBytes& b) { return r.block(b.data, b.size); };
    Adesk::UInt8 magic[sizeof kMagic];
    if (size == 0)
        return fail(AcDb::kProblemNotADrawing, "empty file: not a drawing", Acad::eBadDwgHeader);
    if (!r.raw(magic, sizeof magic))
        return truncated("the magic number");
    if (std::memcmp(magic, kMagic, sizeof magic) != 0)
        return fail(AcDb::kProblemNotADrawing, "not a drawing file: wrong magic number", Acad::eBadDwgHeader);
    Adesk::UInt32 version = 0;
    if (!r.num(version))
        return truncated("the format version");
    if (version != kAcDbFileFormatVersion)
        return fail(version > kAcDbFileFormatVersion ? AcDb::kProblemNewerVersion : AcDb::kProblemDamagedContainer,
                    "drawing format version " + std::to_string(version) + " is not known (this host reads " +
                        std::to_string(kAcDbFileFormatVersion) + ")",
                    Acad::eInvalidDwgVersion);
    if (!block(view.header))
        return truncated("the header variables");

    Adesk::UInt32 count = 0;
    if (!r.num(count))
        return truncated("the layer count");
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        HostFileLayer l;
        if (!r.text(l.name) || !r.num(l.color))
            return truncated("layer " + std::to_string(i));
        view.layers.push_back(std::move(l));
    }
    if (!r.num(count))
        return truncated("the class count");
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        HostFileClass c;
        Adesk::UInt8 flags = 0;
        if (!r.text(c.name) || !r.text(c.parentName) || !r.text(c.dxfName) || !r.text(c.appName) ||
            !r.num(c.proxyFlags) || !r.num(c.dwgVersion) || !r.num(c.maintVersion) || !r.num(flags))
            return truncated("class " + std::to_string(i));
        c.isEntity = (flags & 1) != 0;
        view.classes.push_back(std::move(c));
    }
    if (!r.num(count))
        return truncated("the object count");
    // Every entry takes at least its fixed part; a count past what is left is a cut file, and
    // must not size the table first.
    constexpr std::size_t kEntryBytes = 8 + 8 + 4 + 1 + 4 + 4;
    view.objects.reserve(std::min<std::size_t>(count, r.left() / kEntryBytes));
    for (Adesk::UInt32 i = 0; i < count; ++i) {
        HostFileObjectView o;
        Adesk::UInt8 flags = 0;
        const auto what = [i] { return "object " + std::to_string(i); };
        if (!r.num(o.handle) || !r.num(o.ownerHandle) || !r.num(o.classIndex) || !r.num(flags))
            return truncated(what());
        o.hasPendingTransform = (flags & 1) != 0;
        if (o.hasPendingTransform)
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col)
                    if (!r.num(o.pendingTransform.entry[row][col]))
                        return truncated(what());
        if (!block(o.record) || !block(o.graphics))
            return truncated(what());
        if (o.classIndex >= view.classes.size())
            return fail(AcDb::kProblemDamagedContainer,
                        what() + " (handle " + AcDbHandle(o.handle).asHex() + "): class index " +
                            std::to_string(o.classIndex) + " is past the class table of " +
                            std::to_string(view.classes.size()),
                        Acad::eFilerError);
        view.objects.push_back(o);
    }
    Adesk::UInt8 end[sizeof kEndMarker];
    if (!r.raw(end, sizeof end))
        return truncated("the end marker");
    if (std::memcmp(end, kEndMarker, sizeof end) != 0)
        return fail(AcDb::kProblemDamagedContainer, "no end marker at byte " + std::to_string(r.pos() - sizeof end),
                    Acad::eFilerError);
    const std::size_t covered = r.pos();
    Adesk::UInt32 crc = 0;
    if (!r.num(crc))
        return truncated("the checksum");
    if (r.left() != 0)
        return fail(AcDb::kProblemDamagedContainer, std::to_string(r.left()) + " bytes after the end of the drawing",
                    Acad::eFilerError);
    checksumOk = crc == hostCrc32(data, covered);
    return Acad::eOk;
}

Acad::ErrorStatus hostReadFileImage(const std::vector<Adesk::UInt8>& bytes, HostFileImage& image, bool& checksumOk,
                                    HostReadFailure& failure)
{
    image = HostFileImage();
    HostFileView view;
    const Acad::ErrorStatus es = hostReadFileView(bytes, view, checksumOk, failure);
    if (es != Acad::eOk)
        return es;
    image.header = view.header.copy();
    image.layers = std::move(view.layers);
    image.classes = std::move(view.classes);
    image.objects.reserve(view.objects.size());
    for (const HostFileObjectView& o : view.objects) {
        HostFileObject copy;
        static_cast<HostFileEntry&>(copy) = o;
        copy.record = o.record.copy();
        copy.graphics = o.graphics.copy();
        image.objects.push_back(std::move(copy));
    }
    return Acad::eOk;
}
