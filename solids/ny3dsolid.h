// The solid entity linked to a generic fitting.
#pragma once
#include "brep/dbsol3d.h"
#include "module/rxmembers.h"

class Ny3DSolid : public AcDb3dSolid {
    NY_DECLARE_MEMBERS(Ny3DSolid)

public:
    Ny3DSolid();
    ~Ny3DSolid() override;
};
