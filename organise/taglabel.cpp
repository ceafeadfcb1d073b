// The tag label entity.
#include "organise/taglabel.h"

NY_DEFINE_MEMBERS(SATagLabel, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SATagLabel::SATagLabel() = default;
SATagLabel::~SATagLabel() = default;
