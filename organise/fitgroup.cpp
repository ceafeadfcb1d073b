// The fitting group.
#include "organise/fitgroup.h"

NY_DEFINE_MEMBERS(NyFitGroup, ACRX_T("AcDbGroup"), ACRX_T("KELGROUP"), kNyProxyNone)

NyFitGroup::NyFitGroup() = default;
NyFitGroup::~NyFitGroup() = default;
