// The generic fitting entity.
#include "fittings/genfitting.h"

NY_DEFINE_MEMBERS(SAGenFitting, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAGenFitting::SAGenFitting() = default;
SAGenFitting::~SAGenFitting() = default;
