// FitAttribute: value formatting and record.
#include "fittings/fitattribute.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/filing.h"
#include "core/fileversion.h"
#include "fittings/ownedlist.h"

// DwgIn does not touch spare, so an attribute read from a record keeps the 0 given here.
FitAttribute::FitAttribute() : kind(2), flagA(false), number(0), flagB(true), spare(0) {}

FitAttribute::~FitAttribute() = default;

void FitAttribute::SetValue(double dValue)
{
    char szValue[64];
    // 12.50 becomes 12.5, and 12345678 becomes 1.234568e+07. Seven digits with sign and exponent
    // stay far below 64 characters.
    std::snprintf(szValue, sizeof szValue, "%.7g", dValue);
    const std::size_t iLength = std::strlen(szValue);
    // The length is tested first, since an empty text would index before the buffer.
    if (iLength > 0 && szValue[iLength - 1] == '.')
        szValue[iLength - 1] = '\0';
    value = szValue;
}

Acad::ErrorStatus FitAttribute::DwgOut(AcDbDwgFiler* filer) const
{
    filer->writeInt32(FileVersion());
    filer->writeInt32(kind);
    DwgWriteString(filer, name);
    DwgWriteString(filer, value);
    DwgWriteString(filer, note);
    filer->writeInt32(number);
    // flagB is filed before flagA, against their order in the class. DwgIn reads them the same
    // way, and changing one side alone would swap them.
    filer->writeBool(flagB);
    filer->writeBool(flagA);
    return filer->filerStatus();
}

Acad::ErrorStatus FitAttribute::DwgIn(AcDbDwgFiler* filer)
{
    Adesk::Int32 iVersion = 0;
    // The number is not consulted, but it must be read to reach the fields after it.
    filer->readInt32(&iVersion);
    filer->readInt32(&kind);
    DwgReadString(filer, name);
    DwgReadString(filer, value);
    DwgReadString(filer, note);
    filer->readInt32(&number);
    filer->readBool(&flagB);
    filer->readBool(&flagA);
    return filer->filerStatus();
}

Acad::ErrorStatus DwgInAttributeList(AcDbDwgFiler* filer, NyTPtrDList<FitAttribute>& attribs)
{
    Adesk::Int32 iCount = 0;
    if (DwgReadCount(filer, iCount) != Acad::eOk)
        return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < iCount; ++i) {
        std::unique_ptr<FitAttribute> pAttrib(new FitAttribute);
        // A record that fails is freed by its unique_ptr, while those read before it stay in the
        // list.
        if (pAttrib->DwgIn(filer) != Acad::eOk || filer->filerStatus() != Acad::eOk)
            return DwgMarkDamaged(filer);
        InsertOwned(attribs, pAttrib.release());
    }
    return filer->filerStatus();
}
