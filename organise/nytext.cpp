// The tag text entity.
#include "organise/nytext.h"

NY_DEFINE_MEMBERS(NyText, ACRX_T("AcDbText"), ACRX_T("NYTEXT"), kNyProxyAllAndMaterial)

NyText::NyText() = default;
NyText::~NyText() = default;
