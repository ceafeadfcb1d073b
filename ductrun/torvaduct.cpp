// The duct run entity.
#include "ductrun/torvaduct.h"

NY_DEFINE_MEMBERS(TorvaDuct, ACRX_T("AcDbEntity"), ACRX_T("KELDUCTJIG"), kNyProxyNone)

TorvaDuct::TorvaDuct() = default;
TorvaDuct::~TorvaDuct() = default;
