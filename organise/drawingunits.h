// The drawing-units record.
#pragma once
#include "db/dbobject.h"
#include "module/rxmembers.h"

class NyDrawingUnits : public AcDbObject {
    NY_DECLARE_MEMBERS(NyDrawingUnits)

public:
    NyDrawingUnits();
    ~NyDrawingUnits() override;
};
