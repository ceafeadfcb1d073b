// The utility item solid.
#include "solids/utilityitem.h"

NY_DEFINE_MEMBERS(SAUtilityItem, ACRX_T("AcDb3dSolid"), ACRX_T("SAUTILITEM"), kNyProxyAllAndMaterial)

SAUtilityItem::SAUtilityItem() = default;
SAUtilityItem::~SAUtilityItem() = default;
