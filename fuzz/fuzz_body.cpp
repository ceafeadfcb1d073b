// Fuzzes the solid body block past its checksum: the bytes are the body's shape form, filed with
// a checksum that matches, so that the modeller's reader, the host's checks of a read body, the
// mesher, mass properties, export and booleans all meet them. Nothing may crash, and a body
// read saves back its bytes unchanged.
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

// A solid that files the fuzzer's bytes as its body.
class FiledBytesSolid : public AcDb3dSolid {
public:
    FiledBytesSolid(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

protected:
    Acad::ErrorStatus hostWriteKeptGeometry(AcDbDwgFiler* filer) const override
    {
        filer->writeInt32(static_cast<Adesk::Int32>(m_size));
        filer->writeBytes(m_data, m_size);
        filer->writeUInt32(hostCrc32(m_data, m_size));
        return filer->filerStatus();
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

std::vector<Adesk::UInt8> recordOf(const AcDbObject& obj)
{
    AcDbMemoryFiler filer;
    obj.dwgOutFields(&filer);
    return filer.buffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    hostbrep::setRunawayBudget(hostbrep::kRunawayBudgetSeconds);
    const std::vector<Adesk::UInt8> record = recordOf(FiledBytesSolid(data, size));
    AcDb3dSolid solid;
    AcDbMemoryFiler in;
    in.setBuffer(record);
    if (solid.dwgInFields(&in) != Acad::eOk)
        return 0;
    if (recordOf(solid) != record)
        std::abort();   // a read body saves back its bytes unchanged

    AcGiRecordingDraw drawer;
    solid.worldDraw(&drawer);
    AcGiRecordingDraw proxyDrawer(nullptr, AcGiRegenType::kAcGiSaveWorldDrawForProxy);
    solid.saveAs(&proxyDrawer, AcDb::kR2007Save);
    AcDbExtents extents;
    solid.getGeomExtents(extents);
    solid.checkValid();
    solid.list();
    double value = 0.0;
    solid.getArea(value);
    AcDbMassProps props;
    solid.getMassProps(props);
    solid.getSectionArea(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), value);
    static const std::string stl = FuzzScratchPath("fuzz_body") + ".stl";
    if (acdbExportBodies({AcDbExportPart{"fuzz", &solid, {}}}, AcDbBodyExportFormat::kStl, AcDbExportUnits::kInches,
                         stl.c_str()) == Acad::eOk)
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
