// The face entity.
#pragma once
#include "db/dbentity.h"
#include "module/rxmembers.h"

class SAFace : public AcDbEntity {
    NY_DECLARE_MEMBERS(SAFace)

public:
    SAFace();
    ~SAFace() override;
};
