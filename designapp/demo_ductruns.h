// The demo drawing's duct runs: the return side of the air handler.
#pragma once
#include "db/dbdatabase.h"

// Adds a straight run from the air handler's top, a one-turn run with a radius elbow from its
// end, and a two-turn offset with mitered elbows from the end of that, to model space.
Acad::ErrorStatus AddDemoDuctRuns(AcDbDatabase* db);
