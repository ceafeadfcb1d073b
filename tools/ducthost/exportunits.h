// The drawing's length unit, as exports declare it.
#pragma once
#include "brep/dbexport.h"
#include "db/dbdatabase.h"

// The design application's units record when the drawing holds one (read from its filed items,
// so that the record serves as well when its class is not loaded and it is a proxy), else the
// host's INSUNITS (4 millimetres, anything else inches, the host's default).
HostExportUnits drawingExportUnits(AcDbDatabase* db);

// The DXF header's $INSUNITS and $MEASUREMENT for a unit.
int insunitsOf(HostExportUnits units);
int measurementOf(HostExportUnits units);
