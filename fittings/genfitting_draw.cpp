// Display of generic fittings: shells and turning vanes. The drawing itself is built with the
// fitting's display; until then the shells draw nothing.
#include "fittings/fitmesh.h"
#include "fittings/genfitdata.h"

void FitMesh::Draw(AcGiWorldDraw* /*mode*/) {}

void GenFitData::DrawMeshes(AcGiWorldDraw* /*mode*/) {}
