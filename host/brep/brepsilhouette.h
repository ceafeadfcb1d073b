// Outlines that depend on the direction of view, drawn in a viewport draw.
#pragma once
#include <TopoDS_Shape.hxx>

class HostBody;
class AcGiViewportDraw;

namespace hostbrep {

// True when the shape has a face that is not a plane: its outline then depends on the view.
bool hasCurvedFaces(const TopoDS_Shape& shape);
// Draws the outline of the body's curved faces seen along the viewport's direction of view; on a
// body from outside the outline is found apart (brepapart.h).
void drawSilhouette(const HostBody& body, AcGiViewportDraw* mode);

} // namespace hostbrep
