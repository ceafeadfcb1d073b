// The liner fitting entity.
#pragma once
#include "db/dbentity.h"
#include "module/rxmembers.h"

class SALinerFitting : public AcDbEntity {
    NY_DECLARE_MEMBERS(SALinerFitting)

public:
    SALinerFitting();
    ~SALinerFitting() override;
};
