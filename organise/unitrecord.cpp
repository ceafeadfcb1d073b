// NyxUnit: defaults, the value text, copying and the record of each version.
#include "organise/unitrecord.h"

#include <cstdio>

#include "core/filing.h"
#include "core/fileversion.h"

// Keeps a unit's settings and files them in a layout that grows with the version number. The
// writer stores the version ahead of its fields, and the reader uses that stored number to decide
// which later fields to expect. Both sides must therefore apply the same thresholds and order.
// Copying works on the fields directly and involves no filer.
NY_DEFINE_MEMBERS(NyxUnit, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

namespace {

// The buffer valueText answers in, shared by every unit record.
char g_szValueText[133];

// The versions that brought fields.
constexpr Adesk::Int32 kSixMoreTexts = 4;
constexpr Adesk::Int32 kFlag = 8;

} // namespace

NyxUnit::NyxUnit()
    : unitText1("1"), unitText2("1"), unitText3("1"), unitValue1(1), unitText4("S"), unitText5("l"), unitValue2(0),
      unitText7("0"), unitText8("0"), unitText9("0"), unitText10("0"), unitText12("0"), unitFlag(false)
{
}

NyxUnit::~NyxUnit() = default;

const char* NyxUnit::valueText() const
{
    std::snprintf(g_szValueText, sizeof g_szValueText, "%d", static_cast<int>(unitValue2));
    return g_szValueText;
}

void NyxUnit::setUnit(const NyxUnit& other)
{
    // Only this record needs write access. A field added to the class must also be added to this
    // list, or copies will silently keep their old value for it.
    assertWriteEnabled();
    unitValue1 = other.unitValue1;
    unitText3 = other.unitText3;
    unitText1 = other.unitText1;
    unitText2 = other.unitText2;
    unitText4 = other.unitText4;
    unitText5 = other.unitText5;
    unitText6 = other.unitText6;
    unitValue2 = other.unitValue2;
    unitText7 = other.unitText7;
    unitText8 = other.unitText8;
    unitText9 = other.unitText9;
    unitText10 = other.unitText10;
    unitText11 = other.unitText11;
    unitText12 = other.unitText12;
    unitText13 = other.unitText13;
    unitText14 = other.unitText14;
    unitText15 = other.unitText15;
    unitText16 = other.unitText16;
    unitText17 = other.unitText17;
    unitText18 = other.unitText18;
    unitText19 = other.unitText19;
    unitText20 = other.unitText20;
    unitFlag = other.unitFlag;
}

// Texts the stored version lacks read as empty; a record older than version 8 leaves the flag
// as it was.
Acad::ErrorStatus NyxUnit::dwgInFields(AcDbDwgFiler* filer)
{
    assertWriteEnabled();
    AcDbObject::dwgInFields(filer);
    // Index i holds unitText(i + 1), so the loops below depend on this order.
    NyString* const apstrTexts[] = {&unitText1,  &unitText2,  &unitText3,  &unitText4,  &unitText5,
                                    &unitText6,  &unitText7,  &unitText8,  &unitText9,  &unitText10,
                                    &unitText11, &unitText12, &unitText13, &unitText14, &unitText15,
                                    &unitText16, &unitText17, &unitText18, &unitText19, &unitText20};
    // Must come before the reads: a record being read again would otherwise keep old values in
    // texts its stored version lacks.
    for (NyString* pstrText : apstrTexts)
        *pstrText = "";
    Adesk::Int32 iVersion = 0;
    filer->readInt32(&iVersion);
    DwgReadString(filer, unitText1);
    DwgReadString(filer, unitText2);
    DwgReadString(filer, unitText3);
    filer->readInt32(&unitValue1);
    DwgReadString(filer, unitText4);
    DwgReadString(filer, unitText5);
    DwgReadString(filer, unitText6);
    filer->readInt32(&unitValue2);
    // Indices 6 to 13 are unitText7 to unitText14, present in every version.
    for (int i = 6; i < 14; ++i)
        DwgReadString(filer, *apstrTexts[i]);
    // Indices 14 to 19 are unitText15 to unitText20. A version 3 record skips them and the flag; a
    // version 5 record has them but still no flag.
    if (iVersion >= kSixMoreTexts)
        for (int i = 14; i < 20; ++i)
            DwgReadString(filer, *apstrTexts[i]);
    if (iVersion >= kFlag)
        filer->readBool(&unitFlag);
    return filer->filerStatus();
}

Acad::ErrorStatus NyxUnit::dwgOutFields(AcDbDwgFiler* filer) const
{
    assertReadEnabled();
    AcDbObject::dwgOutFields(filer);
    // Unlike the reader's table, this one starts at unitText7, so index 0 is unitText7 and index 8
    // is unitText15.
    const NyString* const apstrTexts[] = {&unitText7,  &unitText8,  &unitText9,  &unitText10, &unitText11,
                                          &unitText12, &unitText13, &unitText14, &unitText15, &unitText16,
                                          &unitText17, &unitText18, &unitText19, &unitText20};
    // Taken once, so that the version stored and the version that selects the fields below are the
    // same.
    const Adesk::Int32 iVersion = FileVersion();
    filer->writeInt32(iVersion);
    DwgWriteString(filer, unitText1);
    DwgWriteString(filer, unitText2);
    DwgWriteString(filer, unitText3);
    filer->writeInt32(unitValue1);
    DwgWriteString(filer, unitText4);
    DwgWriteString(filer, unitText5);
    DwgWriteString(filer, unitText6);
    filer->writeInt32(unitValue2);
    for (int i = 0; i < 8; ++i)
        DwgWriteString(filer, *apstrTexts[i]);
    if (iVersion >= kSixMoreTexts)
        for (int i = 8; i < 14; ++i)
            DwgWriteString(filer, *apstrTexts[i]);
    if (iVersion >= kFlag)
        filer->writeBool(unitFlag);
    return filer->filerStatus();
}
