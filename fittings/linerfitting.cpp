// The liner fitting entity.
#include "fittings/linerfitting.h"

NY_DEFINE_MEMBERS(SALinerFitting, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SALinerFitting::SALinerFitting() = default;
SALinerFitting::~SALinerFitting() = default;
