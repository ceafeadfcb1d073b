// The elevation zone entity.
#include "organise/elevzone.h"

NY_DEFINE_MEMBERS(NyElevZone, ACRX_T("AcDbPolyline"), ACRX_T("NYELEVZONE"), kNyProxyNone)

NyElevZone::NyElevZone() = default;
NyElevZone::~NyElevZone() = default;
