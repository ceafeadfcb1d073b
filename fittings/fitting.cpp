// The fitting entity base.
#include "fittings/fitting.h"

NY_DEFINE_MEMBERS(SAFitting, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAFitting::SAFitting() = default;
SAFitting::~SAFitting() = default;
