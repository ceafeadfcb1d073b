// Fuzzes every class's record reader: the first byte picks the class, the rest is the record.
// A damaged record must answer an error status, never crash, overrun or leak.
#include <cstdint>
#include <vector>

#include "db/dbtaggedfiler.h"
#include "ductrun/ny3dflex.h"
#include "ductrun/torvaduct.h"
#include "fittings/face.h"
#include "fittings/fitgendata.h"
#include "fittings/genfitting.h"
#include "fittings/linerfitting.h"
#include "gi/girecord.h"
#include "organise/drawingunits.h"
#include "organise/elevzone.h"
#include "organise/fitgroup.h"
#include "organise/groupnum.h"
#include "organise/node.h"
#include "organise/nytext.h"
#include "organise/taglabel.h"
#include "organise/unitrecord.h"
#include "solids/ny3dsolid.h"
#include "solids/utilityitem.h"

namespace {

using Factory = AcDbObject* (*)();
template <typename T> AcDbObject* make() { return new T; }

const Factory kFactories[] = {
    make<SAGenFitting>, make<Ny3DSolid>,     make<SALinerFitting>, make<SAUtilityItem>, make<SANode>,
    make<SAFace>,       make<SAFitGenData>, make<SATagLabel>,      make<NyDrawingUnits>, make<NyText>,
    make<NyFitGroup>,   make<NyGroupNum>,   make<NyxUnit>,         make<Ny3DFlex>,       make<NyElevZone>,
    make<TorvaDuct>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t n = sizeof(kFactories) / sizeof(kFactories[0]);
    AcDbObject* obj = kFactories[data[0] % n]();
    AcDbMemoryFiler filer;
    filer.setBuffer(std::vector<Adesk::UInt8>(data + 1, data + size));
    obj->dwgInFields(&filer);
    // A duct run lays itself out from whatever it read: its display must stay within its
    // limits too.
    if (auto* pRun = dynamic_cast<TorvaDuct*>(obj)) {
        AcGiRecordingDraw draw;
        pRun->worldDraw(&draw);
    }
    // What was read must also write without trouble.
    AcDbMemoryFiler out;
    obj->dwgOutFields(&out);
    delete obj;
    return 0;
}
