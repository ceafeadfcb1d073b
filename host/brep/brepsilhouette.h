// Outlines that depend on the direction of view, drawn in a viewport draw.
#pragma once
#include <TopoDS_Shape.hxx>

class AcGiViewportDraw;

namespace hostbrep {

// True when the shape has a face that is not a plane: its outline then depends on the view.
bool hasCurvedFaces(const TopoDS_Shape& shape);
// Draws the outline of the shape's curved faces seen along the viewport's direction of view.
void drawSilhouette(const TopoDS_Shape& shape, AcGiViewportDraw* mode);

} // namespace hostbrep
