// The utility item solid.
#pragma once
#include "brep/dbsol3d.h"
#include "module/rxmembers.h"

class SAUtilityItem : public AcDb3dSolid {
    NY_DECLARE_MEMBERS(SAUtilityItem)

public:
    SAUtilityItem();
    ~SAUtilityItem() override;
};
