// The fitting generation data object.
#pragma once
#include "db/dbobject.h"
#include "module/rxmembers.h"

class SAFitGenData : public AcDbObject {
    NY_DECLARE_MEMBERS(SAFitGenData)

public:
    SAFitGenData();
    ~SAFitGenData() override;
};
