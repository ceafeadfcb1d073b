// Entry point of the design-application stand-in: registers the classes the enabler leaves to
// the design application, and exports the builder of the demo drawing.
#include "designapp/demo.h"

#include "ductrun/ny3dflex.h"
#include "ductrun/torvaduct.h"
#include "fittings/fitgendata.h"
#include "fittings/fitting.h"
#include "hostapi/cadoptions.h"
#include "organise/drawingunits.h"
#include "organise/elevzone.h"
#include "organise/fitgroup.h"
#include "organise/groupnum.h"
#include "organise/nytext.h"
#include "organise/taglabel.h"
#include "organise/unitrecord.h"
#include "rx/rxdlinkr.h"

static void RegisterDesignClasses()
{
    SAFitting::rxInit();
    SAFitGenData::rxInit();
    SATagLabel::rxInit();
    TorvaDuct::rxInit();
    Ny3DFlex::rxInit();
    NyDrawingUnits::rxInit();
    NyElevZone::rxInit();
    NyFitGroup::rxInit();
    NyGroupNum::rxInit();
    NyText::rxInit();
    NyxUnit::rxInit();
    acrxBuildClassHierarchy();
}

// The design application's settings of tag texts: slot bubbles around text measured at its
// own width. (With the enabler alone the options keep their defaults: ellipses.)
static void ApplyTagSettings()
{
    theCadOptions.tagShape = NyText::kSlot;
    theCadOptions.tagTextXScale = 1.0;
}

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                 void* appId)
{
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker()->unlockApplication(appId);
        acrxDynamicLinker()->registerAppMDIAware(appId);
        RegisterDesignClasses();
        ApplyTagSettings();
    }
    return AcRx::kRetOK;
}
