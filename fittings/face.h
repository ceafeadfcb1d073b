// The face entity: the host's three- or four-sided face that remembers the group holding it.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class SAFace : public AcDbFace {
    NY_DECLARE_MEMBERS(SAFace)

public:
    SAFace();
    ~SAFace() override;

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

    // Filed as a soft pointer and never set here: the design application keeps it, and a
    // stale id (the group erased) is carried as it is.
    AcDbObjectId groupId;
};
