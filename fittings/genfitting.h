// The generic fitting entity.
#pragma once
#include "fittings/fitting.h"
#include "module/rxmembers.h"

class SAGenFitting : public SAFitting {
    NY_DECLARE_MEMBERS(SAGenFitting)

public:
    SAGenFitting();
    ~SAGenFitting() override;
};
