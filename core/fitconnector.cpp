// NyFitConnector operations and the exported connector list.
#include "core/fitconnector.h"

NyFitConnector::NyFitConnector() : code(0), reserved1(0), width(1.0), depth(1.0), param(0.0), status(0), reserved2(0) {}

NyFitConnector::NyFitConnector(const NyFitConnector& other) : NyFitConnector() { *this = other; }

NyFitConnector& NyFitConnector::operator=(const NyFitConnector& other)
{
    depthDir = other.depthDir;
    code = other.code;
    dir = other.dir;
    center = other.center;
    width = other.width;
    depth = other.depth;
    param = other.param;
    widthDir = other.widthDir;
    return *this;
}

void NyFitConnector::Reverse()
{
    dir.Reverse();
    widthDir.Reverse();
}

template class NyTPtrDList<NyFitConnector>;
template class NyTPtrDListIterator<NyFitConnector>;
