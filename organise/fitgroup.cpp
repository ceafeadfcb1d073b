// NyFitGroup: its runtime identity; everything else, its record included, is the host group's.
#include "organise/fitgroup.h"

NY_DEFINE_MEMBERS(NyFitGroup, ACRX_T("AcDbGroup"), ACRX_T("KELGROUP"), kNyProxyNone)

NyFitGroup::NyFitGroup(const ACHAR* pwszDescription, bool bSelectable) : AcDbGroup(pwszDescription, bSelectable) {}
NyFitGroup::~NyFitGroup() = default;
