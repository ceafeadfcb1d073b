// The fitting entity base.
#pragma once
#include "db/dbentity.h"
#include "module/rxmembers.h"

class SAFitting : public AcDbEntity {
    NY_DECLARE_MEMBERS(SAFitting)

public:
    SAFitting();
    ~SAFitting() override;
};
