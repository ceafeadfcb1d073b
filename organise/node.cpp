// The node point entity.
#include "organise/node.h"

NY_DEFINE_MEMBERS(SANode, ACRX_T("AcDbPoint"), ACRX_T("SANODE"), kNyProxyAllAndMaterial)

SANode::SANode() = default;
SANode::~SANode() = default;
