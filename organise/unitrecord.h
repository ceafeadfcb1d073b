// NyxUnit: the design application's settings of one unit (twenty texts, two integers and a
// flag), kept through save and load and copied; the module itself creates none.
#pragma once
#include "core/nystring.h"
#include "db/dbobject.h"
#include "module/rxmembers.h"

class NyxUnit : public AcDbObject {
    NY_DECLARE_MEMBERS(NyxUnit)

public:
    NyxUnit();
    ~NyxUnit() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // Own virtual operations, after all inherited ones, in this order.
    // unitValue2 as decimal text, in one buffer the whole module shares: valid until the next
    // call, for any unit record.
    virtual const char* valueText() const;
    // Copies every field of `other`.
    virtual void setUnit(const NyxUnit& other);

    // Declaration order is the design application's.
    NyString unitText1;
    NyString unitText2;
    NyString unitText3;
    Adesk::Int32 unitValue1;
    NyString unitText4;
    NyString unitText5;
    NyString unitText6;
    Adesk::Int32 unitValue2;
    NyString unitText7;
    NyString unitText8;
    NyString unitText9;
    NyString unitText10;
    NyString unitText11;
    NyString unitText12;
    NyString unitText13;
    NyString unitText14;
    NyString unitText15; // unitText15 to unitText20: since version 4
    NyString unitText16;
    NyString unitText17;
    NyString unitText18;
    NyString unitText19;
    NyString unitText20;
    bool unitFlag; // since version 8
};
