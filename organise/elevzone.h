// The elevation zone entity.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class NyElevZone : public AcDbPolyline {
    NY_DECLARE_MEMBERS(NyElevZone)

public:
    NyElevZone();
    ~NyElevZone() override;
};
