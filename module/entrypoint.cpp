// The module's entry point: registers its classes and its service at load, withdraws the
// service at unload.
#include "module/entrypoint.h"

#include "fittings/face.h"
#include "fittings/genfitting.h"
#include "fittings/linerfitting.h"
#include "organise/node.h"
#include "rx/rxdlinkr.h"
#include "solids/ny3dsolid.h"
#include "solids/utilityitem.h"

// Answers the host's load and unload messages. On load the classes are registered first, then the
// hierarchy is built, and the service name is published last, so whoever finds the service finds
// the classes ready.
static void InitApplication(void* appId)
{
    acrxDynamicLinker()->unlockApplication(appId);
    acrxDynamicLinker()->registerAppMDIAware(appId);
    SAGenFitting::rxInit();
    Ny3DSolid::rxInit();
    SALinerFitting::rxInit();
    SAUtilityItem::rxInit();
    SANode::rxInit();
    SAFace::rxInit();
    // Must follow the rxInit calls, because it links the newly registered classes to their parents
    // for isKindOf and cast.
    acrxBuildClassHierarchy();
    acrxRegisterService(NY_SERVICE_NAME);
}

static void UnloadApplication()
{
    auto* services = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
    if (services == nullptr)
        return;
    // The dictionary gives up the entry it removes, so it is deleted here; a null result is
    // harmless to delete.
    delete services->remove(NY_SERVICE_NAME);
}

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId)
{
    switch (msg) {
    case AcRx::kInitAppMsg:
        InitApplication(appId);
        break;
    case AcRx::kUnloadAppMsg:
        UnloadApplication();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
