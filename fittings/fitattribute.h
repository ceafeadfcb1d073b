// FitAttribute: one named attribute of a fitting (size, gauge, material ...) as texts.
#pragma once
#include "core/nylist.h"
#include "core/nystring.h"
#include "db/dbfiler.h"
#include "rx/adesk.h"

class FitAttribute {
public:
    FitAttribute();
    FitAttribute(const FitAttribute& other) = default;
    FitAttribute& operator=(const FitAttribute& other) = default;

    // Own virtual operations; their order is an interface other modules are compiled against.
    // The value as text: seven significant digits, general format, no trailing decimal point.
    virtual void SetValue(double dValue);
    virtual Acad::ErrorStatus DwgIn(AcDbDwgFiler* filer);
    virtual Acad::ErrorStatus DwgOut(AcDbDwgFiler* filer) const;
    // After the three operations above, so that their slots stay where callers expect them.
    virtual ~FitAttribute();

    Adesk::Int32 kind;
    NyString name; // compared byte for byte, case-sensitively
    NyString value;
    NyString note;
    bool flagA;
    Adesk::Int32 number;
    bool flagB;
    Adesk::Int32 spare; // copied, not filed
};

// Reads a counted list of attribute records into `attribs`; the caller owns what it holds, also
// after a failure (a damaged record marks the filer).
Acad::ErrorStatus DwgInAttributeList(AcDbDwgFiler* filer, NyTPtrDList<FitAttribute>& attribs);
