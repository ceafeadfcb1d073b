// Questions the fitting display and snaps ask about solids and round fittings.
#pragma once
#include "db/dbid.h"
#include "rx/adesk.h"

class CCad3DBase;

// True when the group `idGroup` holds an Ny3DSolid; false when it holds none or cannot be opened.
bool GroupHasSolid(AcDbObjectId idGroup);

// 1 when a fitting of type `iFitType` with the two dimensions is round, as theCadModule names
// its shape; 0 otherwise. Only eight types are ever asked about.
Adesk::Int32 IsRoundFitting(Adesk::Int32 iFitType, double dWidth, double dDepth);
// The same question asked of `cadModule`.
Adesk::Int32 IsRoundFittingOf(CCad3DBase& cadModule, Adesk::Int32 iFitType, double dWidth, double dDepth);
