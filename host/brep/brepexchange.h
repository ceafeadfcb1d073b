// What hostkit hands the exchange library (host/exchange): the parts' shapes or faces, the unit
// and the path. Private to the host: both sides are built together.
#pragma once
#include <string>
#include <vector>
#include <TopoDS_Shape.hxx>
#include "brep/dbexport.h"

struct HostExchangePart {
    std::string name;
    TopoDS_Shape shape;                                           // a body, or null
    const std::vector<std::vector<AcGePoint3d>>* faces = nullptr; // when the shape is null
};

struct HostExchangeJob {
    HostBodyExportFormat format = HostBodyExportFormat::kStep;
    HostExportUnits units = HostExportUnits::kInches;
    const char* path = nullptr;
    std::vector<HostExchangePart> parts;
};

// The library's file name (found beside hostkit's own) and its one entry point.
#define HOSTKIT_EXCHANGE_LIBRARY "libhostkit_exchange.so"
#define HOSTKIT_EXCHANGE_ENTRY "hostkitExchangeWrite"
using HostExchangeWriteFn = Acad::ErrorStatus (*)(const HostExchangeJob* job);

namespace hostbrep {
// What hostExportBodies does, in the modeller module.
HostResult exportBodies(const std::vector<HostExportPart>& parts, HostBodyExportFormat format, HostExportUnits units,
                        const char* path, std::vector<int>* leftOut);
} // namespace hostbrep
