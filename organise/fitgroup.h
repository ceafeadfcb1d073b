// The fitting group.
#pragma once
#include "db/dbgroup.h"
#include "module/rxmembers.h"

class NyFitGroup : public AcDbGroup {
    NY_DECLARE_MEMBERS(NyFitGroup)

public:
    NyFitGroup();
    ~NyFitGroup() override;
};
