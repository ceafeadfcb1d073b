// The fitting generation data object.
#include "fittings/fitgendata.h"

NY_DEFINE_MEMBERS(SAFitGenData, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAFitGenData::SAFitGenData() = default;
SAFitGenData::~SAFitGenData() = default;
