// The solid entity linked to a generic fitting.
#include "solids/ny3dsolid.h"

NY_DEFINE_MEMBERS(Ny3DSolid, ACRX_T("AcDb3dSolid"), ACRX_T("KELSOLID"), kNyProxyAllButCloning)

Ny3DSolid::Ny3DSolid() = default;
Ny3DSolid::~Ny3DSolid() = default;
