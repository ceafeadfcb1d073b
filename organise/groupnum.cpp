// The group-number record.
#include "organise/groupnum.h"

NY_DEFINE_MEMBERS(NyGroupNum, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

NyGroupNum::NyGroupNum() = default;
NyGroupNum::~NyGroupNum() = default;
