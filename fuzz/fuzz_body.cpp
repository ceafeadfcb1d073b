// Fuzzes the solid body block past its checksum: the bytes are the body's shape form, filed with
// a checksum that matches, so that the modeller's reader, the host's checks of a read body, the
// mesher, mass properties, export and booleans all meet them. Nothing may crash, and a body
// read saves back its bytes unchanged.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "brep/brepbudget.h"
#include "brep/dbexport.h"
#include "brep/dbsol3d.h"
#include "db/dbfile.h"
#include "db/dbtaggedfiler.h"
#include "fuzz_support.h"
#include "gi/girecord.h"

namespace {

std::vector<Adesk::UInt8> recordOf(const AcDbObject& obj)
{
    HostMemoryFiler filer;
    obj.dwgOutFields(&filer);
    return filer.buffer();
}

// The record of a solid whose body block is the fuzzer's bytes with a checksum that matches: an
// empty solid's record, its empty body block (the count 0, its last item) replaced.
std::vector<Adesk::UInt8> recordWithBody(const std::uint8_t* data, std::size_t size)
{
    std::vector<Adesk::UInt8> record = recordOf(AcDb3dSolid());
    HostMemoryFiler emptyBlock;
    emptyBlock.writeInt32(0);
    const std::vector<Adesk::UInt8>& tail = emptyBlock.buffer();
    if (record.size() < tail.size() || !std::equal(tail.begin(), tail.end(), record.end() - tail.size()))
        std::abort(); // an empty solid no longer ends its record so
    record.resize(record.size() - tail.size());
    HostMemoryFiler block;
    block.writeInt32(static_cast<Adesk::Int32>(size));
    block.writeBytes(data, size);
    block.writeUInt32(hostCrc32(data, size));
    record.insert(record.end(), block.buffer().begin(), block.buffer().end());
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    hostbrep::renewRunawayBudget();
    const std::vector<Adesk::UInt8> record = recordWithBody(data, size);
    AcDb3dSolid solid;
    HostMemoryFiler in;
    in.setBuffer(record);
    if (solid.dwgInFields(&in) != Acad::eOk)
        return 0;
    if (recordOf(solid) != record)
        std::abort(); // a read body saves back its bytes unchanged

    HostRecordingDraw drawer;
    solid.worldDraw(&drawer);
    HostRecordingDraw proxyDrawer(nullptr, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
    solid.saveAs(&proxyDrawer, AcDb::kR2007Save);
    AcDbExtents extents;
    solid.getGeomExtents(extents);
    solid.checkValid();
    solid.list();
    double value = 0.0;
    solid.getArea(value);
    HostMassProps props;
    solid.getMassProps(props);
    solid.getSectionArea(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), value);
    static const std::string stl = FuzzScratchPath("fuzz_body") + ".stl";
    if (hostExportBodies({HostExportPart{"fuzz", &solid, {}}}, HostBodyExportFormat::kStl, HostExportUnits::kInches,
                         stl.c_str())
            .code == Acad::eOk)
        std::remove(stl.c_str());
    AcGeMatrix3d move;
    move.setToTranslation(AcGeVector3d(1, 2, 3));
    solid.transformBy(move);
    AcDb3dSolid tool;
    tool.createBox(1, 1, 1);
    solid.booleanOper(AcDb::kBoolSubtract, &tool);
    solid.cleanBody();
    return 0;
}
