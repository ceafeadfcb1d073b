// The unit record.
#include "organise/unitrecord.h"

NY_DEFINE_MEMBERS(NyxUnit, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

NyxUnit::NyxUnit() = default;
NyxUnit::~NyxUnit() = default;
