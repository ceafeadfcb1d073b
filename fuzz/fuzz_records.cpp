// Fuzzes every class's record reader: the first byte picks the class, the rest is the record.
// A damaged record must answer an error status, never crash, overrun or leak.
#include <cstdint>
#include <vector>

#include "db/dbtaggedfiler.h"
#include "fittings/face.h"
#include "fittings/genfitting.h"
#include "fittings/linerfitting.h"
#include "fuzz_support.h"
#include "gi/girecord.h"
#include "organise/node.h"
#include "solids/ny3dsolid.h"
#include "solids/utilityitem.h"

namespace {

using Factory = AcDbObject* (*)();
template <typename T>
AcDbObject* make()
{
    return new T;
}

// Every class of the enabler and the design application.
const Factory kFactories[] = {
    make<SAGenFitting>, make<Ny3DSolid>,      make<SALinerFitting>, make<SAUtilityItem>, make<SANode>,
    make<SAFace>,       make<SAFitting>,      make<SAFitGenData>,   make<SATagLabel>,    make<TorvaDuct>,
    make<Ny3DFlex>,     make<NyDrawingUnits>, make<NyElevZone>,     make<NyFitGroup>,    make<NyGroupNum>,
    make<NyText>,       make<NyxUnit>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzRegisterClasses();
    const std::size_t n = sizeof(kFactories) / sizeof(kFactories[0]);
    AcDbObject* obj = kFactories[data[0] % n]();
    HostMemoryFiler filer;
    filer.setBuffer(std::vector<Adesk::UInt8>(data + 1, data + size));
    obj->dwgInFields(&filer);
    // A duct run lays itself out from whatever it read: its display must stay within its
    // limits too.
    if (auto* pRun = dynamic_cast<TorvaDuct*>(obj)) {
        HostRecordingDraw draw;
        pRun->worldDraw(&draw);
    }
    // What was read must also write without trouble.
    HostMemoryFiler out;
    obj->dwgOutFields(&out);
    delete obj;
    return 0;
}
