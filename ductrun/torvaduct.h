// The duct run entity.
#pragma once
#include "db/dbentity.h"
#include "module/rxmembers.h"

class TorvaDuct : public AcDbEntity {
    NY_DECLARE_MEMBERS(TorvaDuct)

public:
    TorvaDuct();
    ~TorvaDuct() override;
};
