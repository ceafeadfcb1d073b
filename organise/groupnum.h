// NyGroupNum: the design application's running group number.
#pragma once
#include "db/dbobject.h"
#include "module/rxmembers.h"

// Holds one integer, zero until set or read, that the two filing methods carry after the base
// object's data.
class NyGroupNum : public AcDbObject {
    NY_DECLARE_MEMBERS(NyGroupNum)

public:
    NyGroupNum();
    ~NyGroupNum() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    Adesk::Int32 number;
};
