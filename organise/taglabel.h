// SATagLabel: a label record (placement, four texts, a few settings) that generic fittings
// embed in their own record; it can also stand alone as an entity. It draws nothing itself.
#pragma once
#include "core/nystring.h"
#include "db/dbentity.h"
#include "module/rxmembers.h"

class SATagLabel : public AcDbEntity {
    NY_DECLARE_MEMBERS(SATagLabel)

public:
    SATagLabel();
    ~SATagLabel() override;

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    // No write-access assert, so that a label embedded in a fitting (outside any database)
    // reads through its fitting's filer.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

    // Own virtual operation, after all inherited ones: text1 <-> text3, text2 <-> text4.
    virtual void swapTexts();

    AcGeVector3d normal;
    AcGeVector3d direction;
    AcGePoint3d position;
    Adesk::Int32 labelKind;
    NyString text1;
    NyString text2;
    NyString text3;
    NyString text4;
    bool flag1;
    bool flag2;
    double labelValue;
};
