// The drawing-units record, its dictionary, and the unit system and scale of the working
// drawing (cached per drawing file name).
#include "organise/drawingunits.h"

#include <string>

#include "core/fileversion.h"
#include "core/filing.h"
#include "core/itemfiler.h"
#include "db/dbdatabase.h"
#include "db/dbproxy.h"

NY_DEFINE_MEMBERS(NyDrawingUnits, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

namespace {
// The last unit system read and the file name of the drawing it came from (process-wide).
struct UnitsCache {
    int iUnits = -1;
    bool bHasName = false;
    std::u16string strFileName;
};
UnitsCache g_unitsCache;
} // namespace

NyDrawingUnits::NyDrawingUnits() : units(0), option(0) {}

NyDrawingUnits::~NyDrawingUnits() = default;

void NyDrawingUnits::setUnits(const NyDrawingUnits& other)
{
    assertWriteEnabled();
    units = other.units;
    option = other.option;
    text1 = other.text1;
    text2 = other.text2;
    text3 = other.text3;
}

Acad::ErrorStatus NyDrawingUnits::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    text1 = "";
    text2 = "";
    text3 = "";
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    filer->readInt32(&units);
    filer->readInt32(&option);
    DwgReadString(filer, text1);
    DwgReadString(filer, text2);
    DwgReadString(filer, text3);
    return filer->filerStatus();
}

Acad::ErrorStatus NyDrawingUnits::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    filer->writeInt32(FileVersion());
    filer->writeInt32(units);
    filer->writeInt32(option);
    DwgWriteString(filer, text1);
    DwgWriteString(filer, text2);
    DwgWriteString(filer, text3);
    return filer->filerStatus();
}

AcDbDictionary* OpenDrawUnitDict()
{
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    if (pDb == nullptr)
        return nullptr;
    AcDbDictionary* pNamed = nullptr;
    if (pDb->getNamedObjectsDictionary(pNamed, AcDb::kForWrite) != Acad::eOk)
        return nullptr;
    AcDbObject* pEntry = nullptr;
    const Acad::ErrorStatus es = pNamed->getAt(NY_DRAWUNIT_DICTIONARY, pEntry, AcDb::kForWrite);
    pNamed->close();
    if (es != Acad::eOk)
        return nullptr;
    AcDbDictionary* pDict = AcDbDictionary::cast(pEntry);
    if (pDict == nullptr)
        pEntry->close();
    return pDict;
}

namespace {
// The entry `pwszKey` of the drawing-units dictionary open for write, whatever its class, or null.
AcDbObject* OpenUnitsEntry(const ACHAR* pwszKey)
{
    AcDbDictionary* pDict = OpenDrawUnitDict();
    if (pDict == nullptr)
        return nullptr;
    AcDbObject* pEntry = nullptr;
    const Acad::ErrorStatus es = pDict->getAt(pwszKey, pEntry, AcDb::kForWrite);
    pDict->close();
    return es == Acad::eOk ? pEntry : nullptr;
}

// The unit system an open entry records. The class is the design application's to register, so
// without it the entry is a proxy: the proxy is filed out through a filer of the module's own
// and the class's own reader reads that record, so the drawing shows the same units with or
// without the application (a damaged record is a proxy either way, and gives what was read
// before the fault). False for an entry of any other class.
bool UnitsOfEntry(const AcDbObject* pEntry, int& iUnits)
{
    if (const NyDrawingUnits* pUnits = NyDrawingUnits::cast(pEntry)) {
        iUnits = pUnits->units;
        return true;
    }
    const AcDbProxyObject* pProxy = AcDbProxyObject::cast(pEntry);
    if (pProxy == nullptr || std::u16string(pProxy->originalClassName()) != NY_DRAWUNITS_CLASS)
        return false;
    NyItemFiler filer(pProxy->database());
    pProxy->dwgOutFields(&filer);
    NyDrawingUnits record;
    record.dwgInFields(&filer);
    iUnits = record.units;
    return true;
}
} // namespace

NyDrawingUnits* GetDrawingUnits(const char* pszName)
{
    std::u16string strKey = NY_GLOBAL_DRAWUNITS;
    if (pszName != nullptr) {
        strKey = NarrowToWide(pszName);
        if (strKey.size() > static_cast<std::size_t>(kNyMaxDrawUnitKey))
            return nullptr; // no entry is ever filed under a longer name
    }
    AcDbObject* pEntry = OpenUnitsEntry(strKey.c_str());
    if (pEntry == nullptr)
        return nullptr;
    NyDrawingUnits* pUnits = NyDrawingUnits::cast(pEntry);
    if (pUnits == nullptr)
        pEntry->close(); // an entry of another class (or a proxy) is no record to hand out
    return pUnits;
}

int GetDocUnits()
{
    AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
    const ACHAR* pwszName = pDb != nullptr ? pDb->fileName() : nullptr;
    const std::u16string strFileName = pwszName != nullptr ? pwszName : u"";

    UnitsCache& cache = g_unitsCache;
    if ((cache.iUnits == 0 || cache.iUnits == 1) && cache.bHasName && cache.strFileName == strFileName)
        return cache.iUnits;

    cache.iUnits = -1;
    AcDbObject* pEntry = OpenUnitsEntry(NY_GLOBAL_DRAWUNITS);
    if (pEntry == nullptr)
        return 0;
    int iUnits = 0;
    const bool bRecorded = UnitsOfEntry(pEntry, iUnits);
    pEntry->close();
    if (!bRecorded)
        return 0;
    cache.iUnits = iUnits;
    cache.strFileName = strFileName;
    cache.bHasName = true;
    return iUnits;
}

double GetUnitScale() { return GetDocUnits() != 0 ? 25.4 : 1.0; }
