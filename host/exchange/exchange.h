// The exchange library's writers: STEP through the modeller's translator, STL of triangles.
#pragma once
#include "brep/brepexchange.h"

namespace hostexchange {

Acad::ErrorStatus writeStep(const HostExchangeJob& job);
Acad::ErrorStatus writeStl(const HostExchangeJob& job);

// A part's name as one line of printable text (control characters become spaces).
std::string oneLineName(const std::string& name);

} // namespace hostexchange
