// The drawing-units record, its dictionary, and the unit system and scale of the working
// drawing (cached per drawing file name).
#pragma once
#include "core/nystring.h"
#include "db/dbdict.h"
#include "db/dbobject.h"
#include "module/rxmembers.h"

class NyDrawingUnits : public AcDbObject {
    NY_DECLARE_MEMBERS(NyDrawingUnits)

public:
    NyDrawingUnits();
    ~NyDrawingUnits() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // Copies every field of `other`.
    virtual void setUnits(const NyDrawingUnits& other);

    // 0: inch-based; any other value: millimetre-based.
    Adesk::Int32 units;
    // The design application's; carried, not interpreted.
    Adesk::Int32 option;
    NyString text1;
    NyString text2;
    NyString text3;
};

// The key of the drawing-units dictionary in the named-object dictionary, and the entry that
// describes the whole drawing.
#define NY_DRAWUNIT_DICTIONARY ACRX_T("KEL_DRAWUNIT_DICTIONARY")
#define NY_GLOBAL_DRAWUNITS ACRX_T("GLOBAL_DOC_DRAWUNITS")
// The record's class name, as a proxy of it names its original class.
#define NY_DRAWUNITS_CLASS ACRX_T("NyDrawingUnits")
// Longest entry name used as a key.
constexpr int kNyMaxDrawUnitKey = 132;

// The working drawing's drawing-units dictionary open for write (the caller closes it), or null.
AcDbDictionary* OpenDrawUnitDict();
// The entry `pszName` (the whole drawing's when null) open for write (the caller closes it),
// or null when there is none.
NyDrawingUnits* GetDrawingUnits(const char* pszName);
// The working drawing's unit system (0 when it records none).
int GetDocUnits();
// 25.4 for a millimetre-based working drawing, 1.0 for an inch-based one.
double GetUnitScale();
