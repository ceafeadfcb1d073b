// The node point entity.
#pragma once
#include "db/dbents.h"
#include "module/rxmembers.h"

class SANode : public AcDbPoint {
    NY_DECLARE_MEMBERS(SANode)

public:
    SANode();
    ~SANode() override;
};
