// Filing of bodies: the modeller's binary shape form, kept as one byte block in a record.
#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <BinTools.hxx>
#include "brep/brepbody.h"
#include "brep/brepjobs.h"
#include "brep/brepmemory.h"
#include "brep/brepstructure.h"
#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"

namespace hostbrep {
namespace {

// What the binary shape form starts with, in the version the host writes; anything else is not
// a body and is not handed to the modeller's reader (which reports such input on standard
// output, and whose older versions rebuild faces while reading, before the host can check them).
const char kShapeFormMark[] = "\nOpen CASCADE Topology V3 (c)\n";
// Upper bound of a body block for filers that cannot tell how much is left to read.
constexpr Adesk::Int32 kMaxBodyBytes = 1 << 28;

} // namespace

Acad::ErrorStatus failRead(AcDbDwgFiler* filer, const char* reason)
{
    hostMarkDamaged(filer, reason);
    return Acad::eDwgObjectImproperlyRead;
}

std::size_t readLimit(AcDbDwgFiler* filer, std::size_t fallback) { return hostFilerBytesLeft(filer, fallback); }

bool shapeToBytes(const TopoDS_Shape& shape, std::vector<char>& bytes)
{
    try {
        std::ostringstream out(std::ios::out | std::ios::binary);
        BinTools::Write(shape, out, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_3);
        if (!out)
            return false;
        const std::string s = out.str();
        bytes.assign(s.begin(), s.end());
        return true;
    } catch (...) {
        return false;
    }
}

static Adesk::UInt32 bodyChecksum(const std::vector<char>& bytes)
{
    return hostCrc32(reinterpret_cast<const Adesk::UInt8*>(bytes.data()), bytes.size());
}

HostResult shapeFromBytes(const std::vector<char>& bytes, TopoDS_Shape& shape)
{
    const HostResult unread = hostFailure(Acad::eGeneralModelingFailure, std::string());
    const std::size_t markLen = sizeof(kShapeFormMark) - 1;
    if (bytes.size() < markLen || std::memcmp(bytes.data(), kShapeFormMark, markLen) != 0)
        return unread;
    try {
        std::istringstream in(std::string(bytes.begin(), bytes.end()), std::ios::in | std::ios::binary);
        TopoDS_Shape read;
        {
            ModellerMemoryLimit limit(bytes.size());
            BinTools::Read(read, in);
        }
        if (read.IsNull())
            return unread;
        // A structure past the caps is refused before anything walks it, and released without
        // the recursion its own release would take.
        HostResult structure = checkStructure(read);
        if (structure.failed()) {
            releaseShape(read);
            return structure;
        }
        shape = read;
        return HostResult();
    } catch (...) {
        return unread;
    }
}

Acad::ErrorStatus writeBody(AcDbDwgFiler* filer, HostBody* body)
{
    if (filer == nullptr)
        return Acad::eInvalidInput;
    std::vector<char> bytes;
    if (body != nullptr && !body->isNull()) {
        if (!body->filedBytes().empty()) {
            bytes = body->filedBytes();
        } else {
            if (!shapeToBytes(body->shape(), bytes) ||
                bytes.size() > static_cast<std::size_t>(std::numeric_limits<Adesk::Int32>::max())) {
                filer->setFilerStatus(Acad::eGeneralModelingFailure);
                return Acad::eGeneralModelingFailure;
            }
            // The shape format rebuilds curves from their axes, so a body read back can differ
            // from the one written by a last bit; from now on the body is the one read back.
            TopoDS_Shape filed;
            if (shapeFromBytes(bytes, filed).ok())
                body->setFiled(filed, bytes);
        }
    }
    if (filer->filerType() == AcDb::kCopyFiler && !bytes.empty())
        hostNoteBodyOrigin(filer, body->fromOutside());
    Acad::ErrorStatus es = filer->writeInt32(static_cast<Adesk::Int32>(bytes.size()));
    if (es == Acad::eOk && !bytes.empty())
        es = filer->writeBytes(bytes.data(), bytes.size());
    if (es == Acad::eOk && !bytes.empty())
        es = filer->writeUInt32(bodyChecksum(bytes));
    return es != Acad::eOk ? es : filer->filerStatus();
}

Acad::ErrorStatus readBody(AcDbDwgFiler* filer, std::unique_ptr<HostBody>& slot)
{
    if (filer == nullptr)
        return Acad::eInvalidInput;
    // A copy of a body this process made is as sound as its source; anything else is from outside.
    const bool fromOutside = filer->filerType() != AcDb::kCopyFiler || hostBodyFromOutside(filer);
    Adesk::Int32 count = 0;
    Acad::ErrorStatus es = filer->readInt32(&count);
    if (es != Acad::eOk)
        return es;
    if (count == 0) {
        if (filer->filerStatus() != Acad::eOk)
            return filer->filerStatus();
        replaceBody(slot, TopoDS_Shape());
        return Acad::eOk;
    }
    // The block follows as one item: a count beyond what is left is a damaged record, refused
    // before anything is allocated for it.
    const std::size_t limit = readLimit(filer, static_cast<std::size_t>(kMaxBodyBytes));
    if (count < 0 || static_cast<std::size_t>(count) > limit)
        return failRead(filer);
    std::vector<char> bytes(static_cast<std::size_t>(count));
    es = filer->readBytes(bytes.data(), bytes.size());
    if (es != Acad::eOk)
        return es;
    // The modeller's reader trusts what it reads (a damaged block can make it crash or ask for
    // gigabytes): only bytes that are as they were written reach it.
    Adesk::UInt32 checksum = 0;
    es = filer->readUInt32(&checksum);
    if (es != Acad::eOk)
        return es;
    if (checksum != bodyChecksum(bytes))
        return failRead(filer);
    // A copy holds bytes this process wrote or has read already, read here; others are tried
    // apart first, and read here when the shape is first used.
    ModellerJob trial;
    trial.bytes = &bytes;
    trial.bytesFromHere = filer->filerType() == AcDb::kCopyFiler;
    const ModellerResult tried = runModellerJob(trial);
    if (tried.result.failed())
        return failRead(filer, tried.result.detail.empty() ? nullptr : tried.result.detail.c_str());
    if (filer->filerStatus() != Acad::eOk)
        return filer->filerStatus();
    const TopoDS_Shape& shape = tried.shape;
    if (shape.IsNull()) {
        slot = std::make_unique<HostBody>();
        slot->setReadLater(std::move(bytes), tried.trial);
        return Acad::eOk;
    }
    replaceBody(slot, shape);
    if (fromOutside)
        slot->setRead(shape, std::move(bytes));
    else
        slot->setFiled(shape, std::move(bytes));
    return Acad::eOk;
}

} // namespace hostbrep

void HostBody::readShape() const
{
    m_unread = false;
    // A block still being tried is read only once the worker has finished on it.
    if (m_trial != nullptr && !m_trial->answered)
        if (hostbrep::HostBodyTrials* trials = hostbrep::HostBodyTrials::active())
            trials->settle();
    const std::shared_ptr<const hostbrep::HostBodyTrial> trial = std::move(m_trial);
    m_trial.reset();
    // Bytes that do not read say why when that is known.
    const auto unreadable = [this](const HostResult& read) {
        setUnusable(read.detail.empty()
                        ? hostFailure(Acad::eGeneralModelingFailure, "the modeller cannot read the body")
                        : read);
    };
    if (trial != nullptr && (!trial->answered || (trial->tried && trial->read.failed()))) {
        unreadable(trial->read);
        return;
    }
    TopoDS_Shape read;
    if (const HostResult result = hostbrep::shapeFromBytes(m_filed, read); result.failed()) {
        unreadable(result);
        return;
    }
    m_shape = read;
}
