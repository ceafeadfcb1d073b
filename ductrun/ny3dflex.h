// The flexible duct surface.
#pragma once
#include "brep/dbsol3d.h"
#include "module/rxmembers.h"

class Ny3DFlex : public AcDbSweptSurface {
    NY_DECLARE_MEMBERS(Ny3DFlex)

public:
    Ny3DFlex();
    ~Ny3DFlex() override;
};
