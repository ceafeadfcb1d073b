// The module's entry point and the name of the service that tells it is loaded.
#pragma once
#include "rx/rxdlinkr.h"

#define NY_SERVICE_NAME ACRX_T("ReRezIvo")

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
