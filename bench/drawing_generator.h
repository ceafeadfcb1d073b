// Large drawings for the benchmarks: a grid of generic fittings (elbows with their shells,
// vanes, attributes and tag labels) and linked solids, built the way the design application
// builds them.
#pragma once
#include <string>

#include "db/dbdatabase.h"

struct DrawingRecipe {
    int iFittings = 1000;
    int iFittingsPerSolid = 10;    // one linked solid for every this many fittings (0: none)
    int iFittingsPerDuctRun = 100; // one straight duct run for every this many fittings (0: none)
};

// Fitting k of a generated drawing, placed at `origin` (not in a database).
class SAGenFitting;
class AcGePoint3d;
SAGenFitting* NewGeneratedFitting(int k, const AcGePoint3d& origin);

// What GenerateDrawing put into model space.
struct GeneratedCounts {
    int iFittings = 0;
    int iSolids = 0;
    int iDuctRuns = 0;
};

// Fills model space of `db` (which needs the enabler's classes registered; the duct run's class,
// which the design application registers, is registered here when a run is asked for). The same recipe
// always gives the same drawing, byte for byte once saved.
Acad::ErrorStatus GenerateDrawing(AcDbDatabase* db, const DrawingRecipe& recipe, GeneratedCounts& counts);

// Generates into a fresh database and saves it at `path`.
Acad::ErrorStatus GenerateDrawingFile(const std::string& path, const DrawingRecipe& recipe, GeneratedCounts& counts);
