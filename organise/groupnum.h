// The group-number record.
#pragma once
#include "db/dbobject.h"
#include "module/rxmembers.h"

class NyGroupNum : public AcDbObject {
    NY_DECLARE_MEMBERS(NyGroupNum)

public:
    NyGroupNum();
    ~NyGroupNum() override;
};
