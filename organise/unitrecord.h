// The unit record.
#pragma once
#include "db/dbobject.h"
#include "module/rxmembers.h"

class NyxUnit : public AcDbObject {
    NY_DECLARE_MEMBERS(NyxUnit)

public:
    NyxUnit();
    ~NyxUnit() override;
};
