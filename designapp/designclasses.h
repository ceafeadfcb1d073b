// The eleven classes that the enabler carries but leaves to the design application to register.
// The stand-in's entry point registers them; so do the fuzz targets, to reach every reader.
#pragma once
#include "ductrun/ny3dflex.h"
#include "ductrun/torvaduct.h"
#include "fittings/fitgendata.h"
#include "fittings/fitting.h"
#include "organise/drawingunits.h"
#include "organise/elevzone.h"
#include "organise/fitgroup.h"
#include "organise/groupnum.h"
#include "organise/nytext.h"
#include "organise/taglabel.h"
#include "organise/unitrecord.h"
#include "rx/rxobject.h"

// Registers each class (one already registered is left as it is) and rebuilds the hierarchy.
inline void RegisterDesignClasses()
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
