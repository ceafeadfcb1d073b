// The tag label entity.
#pragma once
#include "db/dbentity.h"
#include "module/rxmembers.h"

class SATagLabel : public AcDbEntity {
    NY_DECLARE_MEMBERS(SATagLabel)

public:
    SATagLabel();
    ~SATagLabel() override;
};
