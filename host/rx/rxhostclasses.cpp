// The host's own runtime classes, registered once on first use of the class dictionary.
#include "rx/rxdict.h"
#include "rx/rxdlinkr.h"

// Provided by the database room; weak so that the runtime stands alone in its own tests.
void hostRegisterDbClasses() __attribute__((weak));

void hostRegisterClassesOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true; // before registering: registration itself uses the class dictionary
    struct HostClass {
        const ACHAR* name;
        const ACHAR* parent;
    };
    static const HostClass rxClasses[] = {
        {ACRX_T("AcRxObject"), nullptr},
        {ACRX_T("AcRxClass"), ACRX_T("AcRxObject")},
        {ACRX_T("AcRxDictionary"), ACRX_T("AcRxObject")},
        {ACRX_T("AcRxService"), ACRX_T("AcRxObject")},
        {ACRX_T("AcRxDynamicLinker"), ACRX_T("AcRxObject")},
    };
    for (const HostClass& c : rxClasses)
        newAcRxClass(c.name, c.parent, 0, 0, 0, nullptr, c.name, ACRX_T("Host"));
    if (hostRegisterDbClasses != nullptr)
        hostRegisterDbClasses();
    acrxBuildClassHierarchy();
}

AcRxClass* hostClassDesc(const ACHAR* name) { return AcRxClass::cast(acrxClassDictionary()->at(name)); }
