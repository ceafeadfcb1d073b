// NyFitGroup: the design application's group of fittings, a host group under a class of its own.
#pragma once
#include "db/dbgroup.h"
#include "module/rxmembers.h"

class NyFitGroup : public AcDbGroup {
    NY_DECLARE_MEMBERS(NyFitGroup)

public:
    explicit NyFitGroup(const ACHAR* pwszDescription = nullptr, bool bSelectable = true);
    ~NyFitGroup() override;
};
