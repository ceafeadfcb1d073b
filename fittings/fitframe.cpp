// FitFrame: defaults, the point transform and the placement copy.
#include "fittings/fitframe.h"

#include <cstring>

FitFrame::FitFrame()
    : depthAxis(0.0, 0.0, -1.0), normal(0.0, 0.0, 1.0), width(1.0), depth(1.0), length(1.0), scale(1.0), mode(2),
      orient(0), factors{1.0, 0.0, 1.0, 0.0, 1.0, 0.0}, reserved{}
{
}

CVector FitFrame::TransformPoint(double dX, double dY, double dZ) const
{
    // The turned pair is computed from the untouched arguments, so neither assignment sees the
    // other's result.
    double dTurnedX = dX;
    double dTurnedZ = dZ;
    // Code 1 takes (x, z) = (1, 0) to (0, -1), code 2 takes it to (0, 1) and code 4 to (-1, 0).
    // Any other value leaves the point unturned.
    switch (orient) {
    case 1:
        dTurnedX = dZ;
        dTurnedZ = -dX;
        break;
    case 2:
        dTurnedX = -dZ;
        dTurnedZ = dX;
        break;
    case 4:
        dTurnedX = -dX;
        dTurnedZ = -dZ;
        break;
    default:
        break;
    }
    // The depth term is subtracted: with the default depthAxis of (0, 0, -1), a z of 3 raises the
    // point by 3.
    return CVector(pos.x + dTurnedX * widthAxis.x + dY * dir.x - dTurnedZ * depthAxis.x,
                   pos.y + dTurnedX * widthAxis.y + dY * dir.y - dTurnedZ * depthAxis.y,
                   pos.z + dTurnedX * widthAxis.z + dY * dir.z - dTurnedZ * depthAxis.z);
}

void FitFrame::TakePlacement(const FitFrame& other)
{
    pos = other.pos;
    widthAxis = other.widthAxis;
    dir = other.dir;
    depthAxis = other.depthAxis;
    width = other.width;
    depth = other.depth;
    length = other.length;
    scale = other.scale;
    mode = other.mode;
    orient = other.orient;
    std::memcpy(factors, other.factors, sizeof factors);
}

FitFrame FitFrame::FiledImage() const
{
    // The resets are made on a copy, so filing leaves the frame's own normal and reserved bytes as
    // they were.
    FitFrame image(*this);
    image.normal = CVector(0.0, 0.0, 1.0);
    std::memset(image.reserved, 0, sizeof image.reserved);
    return image;
}
