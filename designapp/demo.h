// The demo drawing: a small duct layout holding every class of the enabler.
#pragma once
#include "db/dbdatabase.h"

// Fills the database's model space with the demo layout. Exported for the host program, which
// finds it with dlsym in the loaded plug-in.
extern "C" __attribute__((visibility("default"))) Acad::ErrorStatus designappBuildDemo(AcDbDatabase* db);
using DesignAppBuildDemoFn = Acad::ErrorStatus (*)(AcDbDatabase*);
