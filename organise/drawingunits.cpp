// The drawing-units record.
#include "organise/drawingunits.h"

NY_DEFINE_MEMBERS(NyDrawingUnits, ACRX_T("AcDbObject"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

NyDrawingUnits::NyDrawingUnits() = default;
NyDrawingUnits::~NyDrawingUnits() = default;
