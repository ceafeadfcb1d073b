// The flexible duct surface.
#include "ductrun/ny3dflex.h"

NY_DEFINE_MEMBERS(Ny3DFlex, ACRX_T("AcDbSweptSurface"), ACRX_T("Ny3DFlex"), kNyProxyNone)

Ny3DFlex::Ny3DFlex() = default;
Ny3DFlex::~Ny3DFlex() = default;
