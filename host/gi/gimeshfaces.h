// The faces a recorded mesh shows, as planar polygons: what exports make of shells drawn as meshes.
#pragma once
#include <vector>
#include "gi/girecord.h"

// Appends each visible face of a mesh or shell primitive (nothing for other primitives): a quad
// whose corners lie in one plane as one polygon of four corners, any other face of more than
// three corners as the fan of triangles from its first corner (a mesh's quad: two triangles);
// repeated corners are merged (a quad with two corners alike is a triangle) and faces without
// area are left out. Corners keep the primitive's order, so faces keep its orientation.
void hostMeshFaces(const HostPrimitive& mesh, std::vector<std::vector<AcGePoint3d>>& faces);
