// The face entity.
#include "fittings/face.h"

NY_DEFINE_MEMBERS(SAFace, ACRX_T("AcDbEntity"), ACRX_T("KELFITTING"), kNyProxyAllButCloning)

SAFace::SAFace() = default;
SAFace::~SAFace() = default;
