// The drawing file's container (docs/drawing-format.md): its parts as plain data, the byte
// reader and writer of the container.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "db/dbid.h"
#include "db/dbproblem.h"
#include "ge/gemat3d.h"

// One class table entry: what the file knows of a class, kept by proxies of it.
struct HostFileClass {
    std::u16string name;
    std::u16string parentName;
    std::u16string dxfName;
    std::u16string appName;
    Adesk::Int32 proxyFlags = 0;
    Adesk::Int32 dwgVersion = 0;
    Adesk::Int32 maintVersion = 0;
    bool isEntity = false;

    bool operator==(const HostFileClass& o) const
    {
        return name == o.name && parentName == o.parentName && dxfName == o.dxfName && appName == o.appName &&
               proxyFlags == o.proxyFlags && dwgVersion == o.dwgVersion && maintVersion == o.maintVersion &&
               isEntity == o.isEntity;
    }
};

// What the object table says of an object besides its bytes.
struct HostFileEntry {
    Adesk::UInt64 handle = 0;
    Adesk::UInt64 ownerHandle = 0;
    Adesk::UInt32 classIndex = 0;
    bool hasPendingTransform = false; // a transform made on a proxy, for the class to apply
    AcGeMatrix3d pendingTransform;
};

// One object table entry.
struct HostFileObject : HostFileEntry {
    std::vector<Adesk::UInt8> record;   // the object's tagged dwgOutFields items
    std::vector<Adesk::UInt8> graphics; // proxy graphics (empty for non-entities)
};

// Bytes seen where they lie in a buffer someone else owns.
struct HostFileBytes {
    const Adesk::UInt8* data = nullptr;
    std::size_t size = 0;
    std::vector<Adesk::UInt8> copy() const { return std::vector<Adesk::UInt8>(data, data + size); }
};

// One object table entry seen in the file's bytes.
struct HostFileObjectView : HostFileEntry {
    HostFileBytes record;
    HostFileBytes graphics;
};

struct HostFileLayer {
    std::u16string name;
    Adesk::UInt16 color = 7;
};

struct HostFileImage {
    std::vector<Adesk::UInt8> header; // tagged items: (name, value) pairs of header variables
    std::vector<HostFileLayer> layers;
    std::vector<HostFileClass> classes;
    std::vector<HostFileObject> objects;
};

// The same parts seen in the file's bytes, which must outlive it: opening a drawing reads
// every record where it lies instead of copying each out first.
struct HostFileView {
    HostFileBytes header;
    std::vector<HostFileLayer> layers;
    std::vector<HostFileClass> classes;
    std::vector<HostFileObjectView> objects;
};

constexpr Adesk::UInt32 kAcDbFileFormatVersion = 1;

// Writes the container part by part in the format's order, handing the bytes to a sink a run at
// a time and making the checksum as they go, so that a save holds one record at a time and
// never the file's image.
class HostFileWriter {
public:
    // Takes each run of bytes in order; its failure is the answer of the step that handed them
    // on, and the writing stops there.
    using Sink = std::function<HostResult(const Adesk::UInt8* data, std::size_t size)>;
    explicit HostFileWriter(Sink sink) : m_sink(std::move(sink)) {}

    // Everything ahead of the object table's entries; `objectCount` entries must follow.
    HostResult begin(const std::vector<Adesk::UInt8>& header, const std::vector<HostFileLayer>& layers,
                     const std::vector<HostFileClass>& classes, Adesk::UInt32 objectCount);
    HostResult object(const HostFileObject& o);
    // The end marker and the checksum.
    HostResult end();

private:
    HostResult flush();

    Sink m_sink;
    std::vector<Adesk::UInt8> m_buffer;
    Adesk::UInt32 m_crc = 0; // of what the sink has taken
};

// Serialises the image (with its end marker and checksum).
void hostWriteFileImage(const HostFileImage& image, std::vector<Adesk::UInt8>& out);
// Parses a whole file. A fault in the container (magic, version, framing, a class index past the
// class table) answers an error status, and `failure` its problem code and a one-line detail. A
// checksum that does not match is not fatal: `checksumOk` tells, and the records are checked
// one by one by their tags.
Acad::ErrorStatus hostReadFileView(const Adesk::UInt8* data, std::size_t size, HostFileView& view, bool& checksumOk,
                                   HostReadFailure& failure);
Acad::ErrorStatus hostReadFileView(const std::vector<Adesk::UInt8>& bytes, HostFileView& view, bool& checksumOk,
                                   HostReadFailure& failure);
// The same, with every part copied out of the bytes.
Acad::ErrorStatus hostReadFileImage(const std::vector<Adesk::UInt8>& bytes, HostFileImage& image, bool& checksumOk,
                                    HostReadFailure& failure);

// CRC-32 (the common reflected polynomial 0xEDB88320) of a byte range; given the CRC of the bytes
// ahead of it, the CRC of them all.
Adesk::UInt32 hostCrc32(const Adesk::UInt8* data, std::size_t size, Adesk::UInt32 crcBefore = 0);
