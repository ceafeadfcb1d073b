// Entry point of the design-application stand-in: registers the classes the enabler leaves to
// the design application and its own, sets its settings on the runs of each drawing opened,
// and exports the builder of the demo drawing.
#include "designapp/demo.h"

#include "designapp/designclasses.h"
#include "designapp/runsettings.h"
#include "hostapi/cadoptions.h"
#include "rx/rxdlinkr.h"

// The design application's settings of tag texts: slot bubbles around text measured at its
// own width. (With the enabler alone the options keep their defaults: ellipses.)
static void ApplyTagSettings()
{
    theCadOptions.tagShape = NyText::kSlot;
    theCadOptions.tagTextXScale = 1.0;
}

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId)
{
    if (msg == AcRx::kInitAppMsg) {
        acrxDynamicLinker()->unlockApplication(appId);
        acrxDynamicLinker()->registerAppMDIAware(appId);
        DesignRunSettings::rxInit();
        RegisterDesignClasses();
        ApplyTagSettings();
    } else if (msg == AcRx::kLoadDwgMsg) {
        // What the runs' records do not hold comes from the design application's own data.
        ApplyRunSettings();
    }
    return AcRx::kRetOK;
}
