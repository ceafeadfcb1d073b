// SANode: a point entity that remembers one associated object of the design application.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class SANode : public AcDbPoint {
    NY_DECLARE_MEMBERS(SANode)

public:
    SANode();
    ~SANode() override;

    Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

    AcDbObjectId linkId;
};
